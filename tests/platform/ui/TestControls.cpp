/*
 * Gives the test controls their streaming descriptions and behaviour, and adds helpers that turn a
 * component tree into form text and back. Each IMPLEMENT_CLASS block lists a class's published
 * properties with defaults and stored-when predicates. The panel and graphic share the common
 * control list through DescribeControl, while the edit publishes only Anchors, TabOrder and the
 * caption under the name Text. FormText and ReadFormText pass through an in-memory binary stream
 * in both directions.
 */
#include "TestControls.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace {
// Adds the shared TControl properties to any builder. The template keyword is needed because the
// builder's type depends on T.
template <class T>
void DescribeControl(TClassBuilder<T>& b) {
  b.template Prop<&TControl::Action, &TControl::SetAction>("Action", ClassTypeInfo<TBasicAction>);
  b.template Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alNone);
  b.template Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors)
      .template StoredBy<&TControl::IsAnchorsStored>();
  b.template Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption)
      .template StoredBy<&TControl::IsCaptionStored>();
  b.template Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor)
      .template StoredBy<&TControl::IsColorStored>()
      .Default(clBtnFace);
  b.template Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled", TypeInfo_Boolean)
      .template StoredBy<&TControl::IsEnabledStored>()
      .Default(true);
  b.template Prop<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor",
                                                                     TypeInfo_Boolean)
      .Default(false);
  b.template Prop<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo_Boolean)
      .template StoredBy<&TControl::IsVisibleStored>()
      .Default(true);
  // OnClick passes the same member for both reading and writing, so it has no separate setter
  // method.
  b.template Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent)
      .template StoredBy<&TControl::IsOnClickStored>();
}
}  // namespace

// On top of the shared list, the panel adds TabOrder with -1 as its default.
IMPLEMENT_CLASS(TTestPanel) {
  DescribeControl(b);
  b.Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo_TTabOrder)
      .Default(-1);
}
IMPLEMENT_CLASS(TTestGraphic) {
  DescribeControl(b);
}
// The edit uses the Caption accessors under the published name Text, with no default and no stored
// predicate.
IMPLEMENT_CLASS(TTestEdit) {
  b.Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors)
      .StoredBy<&TControl::IsAnchorsStored>();
  b.Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo_TTabOrder)
      .Default(-1);
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Text", TypeInfo_TCaption);
}

// Builds a 185 by 41 panel that accepts child controls, takes clicks and double clicks and
// captures the mouse. It turns ParentColor off and sets clBtnFace as its own color.
TTestPanel::TTestPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque, csDoubleClicks});
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
}

// Counts each paint so tests can see repaints, then fills the client area with the current Color.
void TTestPanel::Paint() {
  ++Paints;
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(GetClientRect());
}

// Records every message number before the normal handling, so tests see each message that reaches
// Dispatch.
void TTestPanel::Dispatch(TMessage& m) {
  Seen.push_back(m.Msg);
  TCustomControl::Dispatch(m);
}

TTestGraphic::TTestGraphic(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 40, 20);
}

// Fills with FillColor rather than Color, so a test can change the painted color without touching
// a streamed property.
void TTestGraphic::Paint() {
  ++Paints;
  Canvas()->Brush()->SetColor(FillColor);
  Canvas()->FillRect(GetClientRect());
}

TTestEdit::TTestEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
}

// Keeps the inherited creation parameters and changes only the window class name, so the native
// edit class is used.
void TTestEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
}

void RegisterTestControls() {
  // The form classes are registered before the three test classes.
  RegisterFormsClasses();
  RegisterClasses(
      {TTestPanel::StaticClass(), TTestGraphic::StaticClass(), TTestEdit::StaticClass()});
}

// Font configuration caches of the system library live until exit.
extern "C" const char* __lsan_default_suppressions() {
  // The returned text tells the leak sanitizer to ignore leaks from that library.
  return "leak:libfontconfig\n";
}

// Writes root to a binary stream, rewinds it and converts it to text. The String is built from the
// text stream's whole buffer, Size bytes, so it holds exactly what was written.
String FormText(TComponent* root) {
  TMemoryStream bin, text;
  WriteComponentToStream(bin, root);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return String(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

// Reverses FormText. It copies the string into a stream and converts that text to binary, then
// reads the binary into root. Each SetPosition(0) is needed because writing leaves the position at
// the end, where the next step would find nothing to read.
void ReadFormText(const String& dfm, TComponent* root) {
  TMemoryStream text, bin;
  text.WriteBuffer(dfm.data(), static_cast<Int64>(dfm.size()));
  text.SetPosition(0);
  ObjectTextToBinary(text, bin);
  bin.SetPosition(0);
  ReadComponentFromStream(bin, root);
}
