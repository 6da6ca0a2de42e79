// A form class built from a compiled-in form resource: Application->CreateForm
// reads it, assigns the published fields, binds the handlers and runs
// OnCreate; and a scroll box that scrolls its children.
#include "UiFixture.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"

// Form class whose published fields and handlers are bound by name while its resource is read.
// Panel1 and Swatch start as null and are filled in by the reader.
class TResForm : public TForm {
  DECLARE_CLASS(TResForm, TForm)
 public:
  explicit TResForm(TComponent* owner) : TForm(owner) {}
  TTestPanel* Panel1 = nullptr;
  TTestGraphic* Swatch = nullptr;
  Integer Created = 0;
  Integer Clicks = 0;
  void FormCreate(TObject*) { ++Created; }
  void Panel1Click(TObject*) { ++Clicks; }
};

// Registers the fields and methods under the names the form text uses. "OnCreate = FormCreate" and
// "OnClick = Panel1Click" are resolved through these names.
IMPLEMENT_CLASS(TResForm) {
  b.Field<&TResForm::Panel1>("Panel1");
  b.Field<&TResForm::Swatch>("Swatch");
  b.Method<&TResForm::FormCreate>("FormCreate", TypeInfo_TNotifyEvent);
  b.Method<&TResForm::Panel1Click>("Panel1Click", TypeInfo_TNotifyEvent);
}

namespace {

// Form text for TResForm. Swatch and Panel1 match the registered field names, and the event values
// match the registered method names.
const char* kResFormText =
    "object ResForm: TResForm\n"
    "  Left = 0\n  Top = 0\n  BorderStyle = bsDialog\n  Caption = 'From a resource'\n"
    "  ClientHeight = 120\n  ClientWidth = 240\n  Color = clBtnFace\n"
    "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n  OldCreateOrder = False\n"
    "  OnCreate = FormCreate\n  PixelsPerInch = 96\n  TextHeight = 13\n"
    "  object Swatch: TTestGraphic\n    Left = 8\n    Top = 8\n    Width = 20\n    Height = 20\n  end\n"
    "  object Panel1: TTestPanel\n    Left = 0\n    Top = 80\n    Width = 240\n    Height = 40\n"
    "    Align = alBottom\n    Caption = 'Press'\n    TabOrder = 0\n    OnClick = Panel1Click\n  end\n"
    "end\n";

TEST_F(UiTest, CreateFormReadsTheClassesFormResource) {
  // The static initialiser runs once per process. The text is converted to the binary form and
  // registered as TResForm's resource, and the class is registered, so a repeated run of this test
  // does not register them twice.
  static TMemoryStream* bin = [] {
    TMemoryStream text;
    text.WriteBuffer(kResFormText, static_cast<Int64>(std::strlen(kResFormText)));
    text.SetPosition(0);
    auto* b = new TMemoryStream;
    ObjectTextToBinary(text, *b);
    RegisterResource("TResForm", RT_RCDATA, b->Memory(), b->Size());
    RegisterClass(TResForm::StaticClass());
    return b;
  }();
  ASSERT_GT(bin->Size(), 0);
  // CreateForm finds the resource by the class name, reads it into a new TResForm, and runs
  // OnCreate, which bumps Created to exactly 1.
  auto* f = Application->CreateForm<TResForm>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Created, 1);
  EXPECT_EQ(f->Caption(), "From a resource");
  EXPECT_EQ(f->BorderStyle(), bsDialog);
  EXPECT_EQ(f->ClientWidth(), 240);
  EXPECT_EQ(f->ClientHeight(), 120);
  ASSERT_NE(f->Panel1, nullptr);
  ASSERT_NE(f->Swatch, nullptr);
  EXPECT_EQ(f->Panel1->Parent(), f);
  EXPECT_EQ(f->Panel1->Top(), 80);
  f->Show();
  TestInput::Flush();
  TestInput::Click(f->Panel1, {5, 5});
  EXPECT_EQ(f->Clicks, 1);
  // CreateForm may have made this the main form; that link is cleared before the form is deleted.
  if (Application->MainForm() == f) Application->SetMainForm(nullptr);
  delete f;
}

// The child ends at 250 + 50 = 300, past the box's height of 100, so a vertical bar appears with a
// range of 300. The bar takes its width out of the client width.
TEST_F(UiTest, AScrollBoxShowsScrollBarsAndScrollsItsChildren) {
  auto* box = new TScrollBox(Form);
  box->SetParent(Form);
  box->SetBounds(0, 0, 200, 100);
  box->SetBorderStyle(bsNone);
  auto* far = new TTestPanel(Form);
  far->SetParent(box);
  far->SetBounds(10, 250, 50, 50);
  ShowForm();
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(box->VertScrollBar()->Range(), 300);
  EXPECT_TRUE(GetWindowLong(box->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(box->ClientWidth(), 200 - SM_CXVSCROLL);
  box->VertScrollBar()->SetPosition(120);
  // Scrolling by 120 moves the child up from 250 to 130.
  EXPECT_EQ(far->Top(), 130);
  box->ScrollInView(far);
  // ScrollInView scrolls only far enough to show the child's bottom edge: 300 - 100 = 200, so the
  // child's bottom meets the client height of 100.
  EXPECT_EQ(box->VertScrollBar()->Position(), 200);
  EXPECT_EQ(far->Top() + far->Height(), box->ClientHeight());
  // Scroll bar messages move by the increment.
  box->Perform(WM_VSCROLL, 0, 0);
  // A wParam of 0 is SB_LINEUP, which moves the position back by one increment, from 200 to 192.
  EXPECT_EQ(box->VertScrollBar()->Position(), 192);
}

}  // namespace
