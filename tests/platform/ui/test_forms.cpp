// Forms as roots of form files, their published defaults, modal showing,
// closing and the designer hook's rename check.
#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timers.h"

namespace {

// Children are created in the order panel, graphic, timer, yet they are written as graphic, then
// windowed, then non-visual. The timer's DesignInfo 0x00200010 comes out as Left = 16 (low 16
// bits, 0x10) and Top = 32 (high 16 bits, 0x20).
TEST_F(UiTest, AFormWritesThePlatformsPropertiesAndChildOrder) {
  Form->SetName("Form1");
  Form->SetCaption("Demo");
  Form->SetBorderStyle(bsDialog);
  Form->SetClientSize(300, 200);
  auto* panel = new TTestPanel(Form);
  panel->SetName("Panel1");
  panel->SetParent(Form);
  panel->SetBounds(8, 8, 100, 50);
  auto* label = new TTestGraphic(Form);
  label->SetName("Label1");
  label->SetParent(Form);
  label->SetBounds(120, 8, 40, 20);
  auto* timer = new TTimer(Form);
  timer->SetName("Timer1");
  timer->SetDesignInfo(0x00200010);
  String text = FormText(Form);
  // Graphic controls come before windowed ones; non-visual components last.
  auto label1 = text.find("object Label1: TTestGraphic");
  auto panel1 = text.find("object Panel1: TTestPanel");
  auto timer1 = text.find("object Timer1: TTimer");
  ASSERT_NE(label1, String::npos) << text;
  ASSERT_NE(panel1, String::npos);
  ASSERT_NE(timer1, String::npos);
  EXPECT_LT(label1, panel1);
  EXPECT_LT(panel1, timer1);
  // Only the prefix of the text is compared. Left, Top, Color, Font, OldCreateOrder, PixelsPerInch
  // and TextHeight are never set by this test, so their values are the form's defaults.
  const char* expectedHeader =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  BorderStyle = bsDialog\n"
      "  Caption = 'Demo'\n"
      "  ClientHeight = 200\n"
      "  ClientWidth = 300\n"
      "  Color = clBtnFace\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'MS Sans Serif'\n"
      "  Font.Style = []\n"
      "  OldCreateOrder = False\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n";
  EXPECT_EQ(text.substr(0, std::strlen(expectedHeader)), expectedHeader);
  EXPECT_NE(text.find("    Left = 16\n    Top = 32\n"), String::npos)
      << "non-visual components keep their place";
}

// The file's PixelsPerInch 120 and TextHeight 16 differ from the defaults (96 and 13); they must
// survive both the read and the later write.
TEST_F(UiTest, AFormReadsBackIntoLiveControls) {
  const char* dfm =
      "object Form9: TForm\n"
      "  Left = 10\n  Top = 20\n  Width = 320\n  Height = 240\n"
      "  Caption = 'Read'\n  Color = clBtnFace\n"
      "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -11\n"
      "  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n  OldCreateOrder = False\n"
      "  PixelsPerInch = 120\n  TextHeight = 16\n"
      "  object Panel1: TTestPanel\n    Left = 0\n    Top = 0\n    Width = 320\n    Height = 41\n"
      "    Align = alTop\n    TabOrder = 0\n"
      "    object Label1: TTestGraphic\n      Left = 4\n      Top = 4\n      Width = 40\n      "
      "Height = 20\n    end\n"
      "  end\n"
      "  object Edit1: TTestEdit\n    Left = 10\n    Top = 60\n    Width = 100\n    Height = 21\n"
      "    Anchors = [akLeft, akTop, akRight]\n    TabOrder = 1\n    Text = 'hello'\n  end\n"
      "end\n";
  auto* f = new TForm(nullptr);
  ReadFormText(dfm, f);
  EXPECT_EQ(f->Name(), "Form9");
  EXPECT_EQ(f->Caption(), "Read");
  ASSERT_EQ(f->ControlCount(), 2);
  auto* panel = dynamic_cast<TTestPanel*>(f->FindChildControl("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), f);
  EXPECT_EQ(panel->Owner(), f);
  // The panel is aligned alTop, so its width follows the form's client width instead of the 320
  // stored in the file.
  EXPECT_EQ(panel->Width(), f->ClientWidth()) << "aligned to the top of the client area";
  ASSERT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0)->Name(), "Label1");
  auto* edit = dynamic_cast<TTestEdit*>(f->FindChildControl("Edit1"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "hello");
  EXPECT_EQ(f->PixelsPerInch(), 120);
  EXPECT_EQ(f->TextHeight(), 16);
  // Growing the form stretches the anchored edit.
  Integer w = edit->Width();
  // The edit is anchored to both the left and right edges, so widening the form by 50 widens the
  // edit by the same 50.
  f->SetWidth(f->Width() + 50);
  EXPECT_EQ(edit->Width(), w + 50);
  // Written again, the values come out as they went in.
  String again = FormText(f);
  EXPECT_NE(again.find("  PixelsPerInch = 120\n  TextHeight = 16\n"), String::npos) << again;
  EXPECT_NE(again.find("Text = 'hello'"), String::npos);
  delete f;
}

TEST_F(UiTest, ShowModalReturnsTheQueuedResultAndHidesTheForm) {
  // With a result queued under this name, ShowModal returns mrYes; afterwards the form must be
  // hidden and fsModal must be cleared from its state.
  ModalSeam::QueueResult(mrYes, "ShowModal");
  EXPECT_EQ(Form->ShowModal(), mrYes);
  EXPECT_FALSE(Form->Visible());
  EXPECT_FALSE(Form->FormState().Contains(fsModal));
}

// OnShow posts WM_USER + 1 to the form, and the message is only handled once the modal loop pumps
// messages. The form answers it by setting ModalResult to mrOk without passing the message on, and
// that ends the loop.
class TCloser : public TObject {
 public:
  TCustomForm* F = nullptr;
  void Show(TObject*) { PostMessage(F->Handle(), WM_USER + 1, 0, 0); }
};

class TSelfClosingForm : public TForm {
 public:
  using TForm::TForm;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_USER + 1) {
      SetModalResult(mrOk);
      return;
    }
    TForm::Dispatch(m);
  }
};

TEST_F(UiTest, ShowModalRunsTheLoopUntilCodeSetsTheResult) {
  auto* f = new TSelfClosingForm(nullptr);
  TCloser closer;
  closer.F = f;
  f->OnShow.SetMethod(MakeMethod<&TCloser::Show>(&closer));
  EXPECT_EQ(f->ShowModal(), mrOk);
  delete f;
}

TEST_F(UiTest, CloseAsksCloseQueryAndHides) {
  struct Q : TObject {
    bool Allow = false;
    Integer Asked = 0;
    void Query(TObject*, bool& canClose) {
      ++Asked;
      canClose = Allow;
    }
  } q;
  Form->OnCloseQuery.SetMethod(MakeMethod<&Q::Query>(&q));
  // The first Close is refused by OnCloseQuery, so the handler is asked once and the form stays
  // visible; the second Close is allowed and hides the form.
  ShowForm();
  Form->Close();
  EXPECT_EQ(q.Asked, 1);
  EXPECT_TRUE(Form->Visible());
  q.Allow = true;
  Form->Close();
  EXPECT_FALSE(Form->Visible());
}

TEST_F(UiTest, TheDesignerHookChecksRenamesOfTheFormsComponents) {
  TTestDesigner designer(Form);
  Form->SetDesigner(&designer);
  auto* p = new TTestPanel(Form);
  // Designing is switched on only after the panel exists. The hook then rejects "Forbidden" with
  // EComponentError, and the name keeps its earlier value "Fine".
  Form->SetDesigning(true);
  EXPECT_NO_THROW(p->SetName("Fine"));
  EXPECT_THROW(p->SetName("Forbidden"), EComponentError);
  EXPECT_EQ(p->Name(), "Fine");
  Form->SetDesigning(false);
  // Outside the designing state the hook is not asked.
  EXPECT_NO_THROW(p->SetName("Forbidden"));
  Form->SetDesigner(nullptr);
}

TEST_F(UiTest, ReleaseFreesTheFormAfterPendingMessages) {
  auto* f = new TForm(nullptr);
  f->Show();
  HWND h = f->Handle();
  // Release does not free the form at once: its window still exists until the pending messages are
  // flushed, and the form is never deleted by the test itself.
  f->Release();
  EXPECT_TRUE(IsWindow(h));
  TestInput::Flush();
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(UiTest, AMainMenuTakesRoomFromTheClientArea) {
  Form->SetClientSize(300, 200);
  auto* menu = new TMainMenu(Form);
  auto* file = new TMenuItem(Form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  Integer outer = Form->Height();
  // Setting the menu keeps the outer Height unchanged and takes SM_CYMENU from the client height;
  // removing the menu gives back the full 200.
  Form->SetMenu(menu);
  EXPECT_EQ(Form->Height(), outer);
  EXPECT_EQ(Form->ClientHeight(), 200 - SM_CYMENU);
  Form->SetMenu(nullptr);
  EXPECT_EQ(Form->ClientHeight(), 200);
}

}  // namespace
