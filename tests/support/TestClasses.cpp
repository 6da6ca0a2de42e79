/*
 * Sets up the published test classes and their type information for the object-model and streaming
 * tests. Each IMPLEMENT_CLASS block lists a class's published properties, methods and fields, with
 * defaults that match the initial values in the header. Widgets form a tree through Parent and
 * Children. SetParentComponent keeps both sides in step: ReadState calls it while reading and the
 * destructor calls it when undoing the link. GetChildren on the form and on each widget walks that
 * tree. RegisterTestClasses has to run before anything looks these classes or the colour
 * identifiers up by name.
 */
#include "tests/support/TestClasses.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/IntConsts.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"

DEFINE_TYPEINFO(TypeInfo_TTestShape, MakeEnumType("TTestShape", {"tsCircle", "tsSquare", "tsTriangle"}))
DEFINE_TYPEINFO(TypeInfo_TTestStyle, MakeEnumType("TTestStyle", {"tstBold", "tstItalic", "tstUnderline"}))
DEFINE_TYPEINFO(TypeInfo_TTestStyles, MakeSetType("TTestStyles", TypeInfo_TTestStyle))
DEFINE_TYPEINFO(TypeInfo_TTestColor, MakeOrdinalType(tkInteger, "TTestColor", otSLong, INT32_MIN, INT32_MAX))

namespace {

// The count of 3 passed in the two wrappers below must equal the length of this table.
const TIdentMapEntry kColors[] = {{0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {-16777201, "clBtnFace"}};

bool ColorToInt(const String& ident, Int64& value) { return IdentToIntFromMap(ident, value, kColors, 3); }
bool IntToColor(Int64 value, String& ident) { return IntToIdentFromMap(value, ident, kColors, 3); }

}  // namespace

IMPLEMENT_CLASS(TTestFont) {
  // The default of -11 matches the field's initializer in the header, so a fresh font starts at
  // its default.
  b.Prop<&TTestFont::Height, &TTestFont::Height>("Height", TypeInfo_Integer).Default(-11);
  b.Prop<&TTestFont::FontName, &TTestFont::FontName>("Name", TypeInfo_String);
  b.Prop<&TTestFont::Style, &TTestFont::Style>("Style", TypeInfo_TTestStyles).Default(0);
}

// Copies only from another TTestFont, field by field. Any other source goes to
// TPersistent::Assign.
void TTestFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TTestFont*>(source)) {
    Height = f->Height;
    FontName = f->FontName;
    Style = f->Style;
    return;
  }
  TPersistent::Assign(source);
}

IMPLEMENT_CLASS(TTestItem) {
  b.Prop<&TTestItem::Caption, &TTestItem::Caption>("Caption", TypeInfo_String);
  // The default of 50 is the same as Width's initializer.
  b.Prop<&TTestItem::Width, &TTestItem::Width>("Width", TypeInfo_Integer).Default(50);
}

IMPLEMENT_CLASS(TTestWidget) {
  b.Prop<&TTestWidget::Count, &TTestWidget::Count>("Count", TypeInfo_Integer);
  b.Prop<&TTestWidget::Color, &TTestWidget::Color>("Color", TypeInfo_TTestColor).Default(0);
  b.Prop<&TTestWidget::Visible, &TTestWidget::Visible>("Visible", TypeInfo_Boolean).Default(true);
  b.Prop<&TTestWidget::Shape, &TTestWidget::Shape>("Shape", TypeInfo_TTestShape).Default(tsCircle);
  b.Prop<&TTestWidget::Styles, &TTestWidget::Styles>("Styles", TypeInfo_TTestStyles).Default(0);
  b.Prop<&TTestWidget::Ratio, &TTestWidget::Ratio>("Ratio", TypeInfo_Extended);
  b.Prop<&TTestWidget::When, &TTestWidget::When>("When", TypeInfo_TDateTime);
  b.Prop<&TTestWidget::Scale, &TTestWidget::Scale>("Scale", TypeInfo_Single);
  b.Prop<&TTestWidget::Price, &TTestWidget::Price>("Price", TypeInfo_Currency);
  b.Prop<&TTestWidget::Big, &TTestWidget::Big>("Big", TypeInfo_Int64);
  // Caption is stored only when IsCaptionStored finds it differs from Name().
  b.Prop<&TTestWidget::Caption, &TTestWidget::Caption>("Caption", TypeInfo_String)
      .StoredBy<&TTestWidget::IsCaptionStored>();
  b.Prop<&TTestWidget::WideCaption, &TTestWidget::WideCaption>("WideCaption", TypeInfo_WideString);
  b.Prop<&TTestWidget::Accel, &TTestWidget::Accel>("Accel", TypeInfo_WideChar).Default(0);
  // These setters copy into the objects the widget already owns through Assign, so the widget
  // keeps ownership and the getters keep returning the same pointers.
  b.Prop<&TTestWidget::Font, &TTestWidget::SetFont>("Font", ClassTypeInfo<TTestFont>);
  b.Prop<&TTestWidget::Items, &TTestWidget::SetItems>("Items", ClassTypeInfo<TCollection>);
  b.Prop<&TTestWidget::Lines, &TTestWidget::SetLines>("Lines", ClassTypeInfo<TStrings>);
  b.Prop<&TTestWidget::Buddy, &TTestWidget::SetBuddy>("Buddy", ClassTypeInfo<TComponent>);
  b.Prop<&TTestWidget::OnClick, &TTestWidget::OnClick>("OnClick", TypeInfo_TNotifyEvent);
}

void TTestItem::Assign(TPersistent* source) {
  if (auto* item = dynamic_cast<TTestItem*>(source)) {
    Caption = item->Caption;
    Width = item->Width;
    return;
  }
  TCollectionItem::Assign(source);
}

// The font, the collection of TTestItem owned by this widget, and the string list are created here
// and deleted in the destructor.
TTestWidget::TTestWidget(TComponent* owner)
    : TComponent(owner),
      FFont(new TTestFont),
      FItems(new TOwnedCollection(this, TTestItem::StaticClass())),
      FLines(new TStringList) {}

// Unlinks from the parent first, then clears each child's Parent. Otherwise a child destroyed
// later would erase itself from this widget's vector after the widget is gone.
TTestWidget::~TTestWidget() {
  SetParentComponent(nullptr);
  for (TTestWidget* child : Children) child->Parent = nullptr;
  delete FFont;
  delete FItems;
  delete FLines;
}

void TTestWidget::SetParentComponent(TComponent* value) {
  // The find relies on the invariant that a widget with a Parent is in that parent's Children; the
  // push_back below keeps it. A value that is not a TTestWidget leaves Parent null.
  if (Parent) Parent->Children.erase(std::find(Parent->Children.begin(), Parent->Children.end(), this));
  Parent = dynamic_cast<TTestWidget*>(value);
  if (Parent) Parent->Children.push_back(this);
}

void TTestWidget::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (TTestWidget* child : Children) proc(child);
}

void TTestWidget::ReadState(TReader& reader) {
  // Links only when the reader's parent is a widget. A widget read directly under the form keeps
  // Parent null, so the form's GetChildren lists it.
  if (dynamic_cast<TTestWidget*>(reader.Parent())) SetParentComponent(reader.Parent());
  TComponent::ReadState(reader);
}

void TTestWidget::Loaded() {
  TComponent::Loaded();
  // Counts each Loaded call after the base class has run.
  ++LoadedCount;
}

IMPLEMENT_CLASS(TTestForm) {
  b.Prop<&TTestForm::OnCreate, &TTestForm::OnCreate>("OnCreate", TypeInfo_TNotifyEvent);
  // Widget1Click adds 1 to Clicks and OtherClick adds 10, so a test can tell from the total which
  // method was bound.
  b.Method<&TTestForm::Widget1Click>("Widget1Click", TypeInfo_TNotifyEvent);
  b.Method<&TTestForm::OtherClick>("OtherClick", TypeInfo_TNotifyEvent);
  b.Field<&TTestForm::Widget1>("Widget1");
}

void TTestForm::GetChildren(const TGetChildProc& proc, TComponent*) {
  // Top-level widgets (no parent) and other owned components, in creation order.
  for (TComponent* c : ComponentList()) {
    auto* w = dynamic_cast<TTestWidget*>(c);
    // Widgets with a parent are left out here because their parent's GetChildren reports them.
    if (!w || !w->Parent) proc(c);
  }
}

void RegisterTestClasses() {
  // The static flag turns every call after the first into a no-op.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TTestWidget::StaticClass(), TTestForm::StaticClass(), TTestFont::StaticClass(),
                   TTestItem::StaticClass()});
  // Connects TTestColor to the identifier table, in both directions.
  RegisterIntegerConsts(TypeInfo_TTestColor(), ColorToInt, IntToColor);
}
