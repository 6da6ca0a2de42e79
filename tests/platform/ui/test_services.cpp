// Services of the UI layer: actions and their routing, menus and shortcuts,
// timers, the clipboard, the registry file, common dialogs through the
// modal seam, drag and drop, hints and helper windows.
#include <cstdio>
#include <filesystem>

#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Registry.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/Timers.h"

namespace {

// Edit control that is also a target for the standard edit actions, which look for a
// TEditWindowTarget on the focused control.
class TEditBox : public TTestEdit, public TEditWindowTarget {
 public:
  explicit TEditBox(TComponent* owner) : TTestEdit(owner), TEditWindowTarget(this) {}
};

// Handlers for an action. Update assumes its sender is a TCustomAction and sets its Enabled from
// EnableOnUpdate, so a test can flip the action on the next idle pass.
struct TCounter : TObject {
  Integer Executes = 0, Updates = 0;
  bool EnableOnUpdate = true;
  void Execute(TObject*) { ++Executes; }
  void Update(TObject* sender) {
    ++Updates;
    static_cast<TCustomAction*>(sender)->SetEnabled(EnableOnUpdate);
  }
};

TEST_F(UiTest, ActionsUpdateTheirClientsAtIdleTime) {
  auto* list = new TActionList(Form);
  auto* action = new TAction(Form);
  action->SetActionList(list);
  action->SetCaption("&Go");
  TCounter c;
  action->OnExecute.SetMethod(MakeMethod<&TCounter::Execute>(&c));
  action->OnUpdate.SetMethod(MakeMethod<&TCounter::Update>(&c));
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetAction(action);
  auto* menu = new TMainMenu(Form);
  auto* item = new TMenuItem(Form);
  item->SetAction(action);
  menu->Items()->Add(item);
  Form->SetMenu(menu);
  // Showing the form links both clients to the action, so both take its caption.
  ShowForm();
  EXPECT_EQ(panel->Caption(), "&Go");
  EXPECT_EQ(item->Caption(), "&Go");

  c.EnableOnUpdate = false;
  // DoIdle runs the action's OnUpdate, which disables the action. The panel and the menu item, as
  // clients, must then be disabled too.
  Application->DoIdle();
  EXPECT_GT(c.Updates, 0);
  EXPECT_FALSE(action->GetEnabled());
  EXPECT_FALSE(panel->Enabled()) << "the client follows its action";
  EXPECT_FALSE(item->Enabled());
  c.EnableOnUpdate = true;
  // A second idle pass with EnableOnUpdate set enables the action again, which also re-enables its
  // menu item.
  Application->DoIdle();
  EXPECT_TRUE(item->Enabled());

  // A click on the client runs the action.
  TestInput::Click(panel, {2, 2});
  EXPECT_EQ(c.Executes, 1);
  // Clicking the menu item runs the same OnExecute as clicking the panel.
  item->Click();
  EXPECT_EQ(c.Executes, 2);
  action->SetCaption("Stop");
  // Changing the action's caption updates its clients at once, with no idle pass.
  EXPECT_EQ(panel->Caption(), "Stop");
  // A freed action leaves its clients alone.
  delete action;
  // Deleting the action clears the Action of each client, so no client keeps a dangling pointer.
  EXPECT_EQ(panel->Action(), nullptr);
  EXPECT_EQ(item->Action(), nullptr);
}

// The edit box has the focus, yet Ctrl+O must reach the form's menu item and Ctrl+K the action in
// the form's action list.
TEST_F(UiTest, ShortcutsReachMenuItemsAndActionsOfTheForm) {
  auto* list = new TActionList(Form);
  auto* action = new TAction(Form);
  action->SetActionList(list);
  action->SetShortCut(ShortCut('K', TShiftState{ssCtrl}));
  TCounter c;
  action->OnExecute.SetMethod(MakeMethod<&TCounter::Execute>(&c));
  auto* menu = new TMainMenu(Form);
  auto* file = new TMenuItem(Form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* open = new TMenuItem(Form);
  open->SetCaption("&Open");
  open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  open->OnClick.SetMethod(MakeMethod<&TRecorder::Click>(&Rec));
  file->Add(open);
  Form->SetMenu(menu);
  auto* edit = new TTestEdit(Form);
  edit->SetParent(Form);
  ShowForm();
  edit->SetFocus();
  TestInput::KeyPress(edit, 'O', TShiftState{ssCtrl});
  EXPECT_EQ(Rec.Clicks, 1);
  TestInput::KeyPress(edit, 'K', TShiftState{ssCtrl});
  EXPECT_EQ(c.Executes, 1);
  // A handled shortcut is consumed before it reaches the edit box, so no character is typed into
  // it.
  EXPECT_EQ(edit->GetText(), "") << "a shortcut never reaches the edit box";
  open->SetEnabled(false);
  // A disabled menu item ignores its shortcut, so Clicks stays at 1.
  TestInput::KeyPress(edit, 'O', TShiftState{ssCtrl});
  EXPECT_EQ(Rec.Clicks, 1);
}

// Copy, Paste and Select All act on whichever TEditBox has the focus. Select All on "copy me"
// selects all 7 characters.
TEST_F(UiTest, EditActionsActOnTheFocusedEditControl) {
  auto* list = new TActionList(Form);
  auto* copy = new TEditCopy(Form);
  copy->SetActionList(list);
  auto* paste = new TEditPaste(Form);
  paste->SetActionList(list);
  auto* selectAll = new TEditSelectAll(Form);
  selectAll->SetActionList(list);
  auto* a = new TEditBox(Form);
  a->SetParent(Form);
  auto* b = new TEditBox(Form);
  b->SetParent(Form);
  b->SetTop(30);
  ShowForm();
  a->SetText("copy me");
  a->SetFocus();
  selectAll->Execute();
  EXPECT_EQ(a->EditSelLength(), 7);
  // At idle Copy enables itself, because the focused edit has a selection.
  Application->DoIdle();
  EXPECT_TRUE(copy->GetEnabled());
  copy->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "copy me");
  b->SetFocus();
  // Paste goes into b, which now has the focus. The source a keeps its text, since Copy does not
  // cut.
  paste->Execute();
  EXPECT_EQ(b->GetText(), "copy me");
  EXPECT_EQ(a->GetText(), "copy me");
  // With nothing selected, Copy disables itself at idle time.
  b->Perform(EM_SETSEL, 0, 0);
  Application->DoIdle();
  EXPECT_FALSE(copy->GetEnabled());
}

TEST_F(UiTest, RadioMenuItemsOfAGroupUncheckEachOther) {
  auto* menu = new TPopupMenu(Form);
  TMenuItem* items[3];
  for (auto*& i : items) {
    i = new TMenuItem(Form);
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
    menu->Items()->Add(i);
  }
  // All three items are radio items in group 1, so checking item 2 unchecks item 0.
  items[0]->SetChecked(true);
  items[2]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  // With AutoCheck, a click checks the item itself and unchecks the group's other item.
  items[1]->SetAutoCheck(true);
  items[1]->Click();
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_FALSE(items[2]->Checked());
  EXPECT_EQ(items[0]->Accelerator(), 0);
  items[0]->SetCaption("Sa&ve");
  // The accelerator is the character after a single '&', in upper case: "Sa&ve" gives 'V'. Without
  // '&' it is 0.
  EXPECT_EQ(items[0]->Accelerator(), u'V');
  // StripHotkey drops each single '&' and turns "&&" into one '&'.
  EXPECT_EQ(StripHotkey("Sa&ve && exit"), "Save & exit");
}

TEST_F(UiTest, PopupMenusPickTheQueuedItemAndFailLoudlyWithoutOne) {
  auto* menu = new TPopupMenu(Form);
  auto* sub = new TMenuItem(Form);
  sub->SetCaption("&Align");
  menu->Items()->Add(sub);
  auto* left = new TMenuItem(Form);
  left->SetCaption("&Left");
  left->OnClick.SetMethod(MakeMethod<&TRecorder::Click>(&Rec));
  sub->Add(left);
  // The queued answer is a path of captions without their '&', separated by '/'. Popup picks that
  // item and runs its OnClick instead of waiting for the user.
  ModalSeam::QueueMenuItem("Align/Left");
  menu->Popup(10, 10);
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(Rec.LastSender, left);
  // The queued answer was used up, so a second popup has no answer and throws instead of blocking.
  EXPECT_THROW(menu->Popup(10, 10), EModalNotAnswered);
}

TEST_F(UiTest, ARightClickShowsTheControlsPopupMenu) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(Form);
  item->SetCaption("Hello");
  item->OnClick.SetMethod(MakeMethod<&TRecorder::Click>(&Rec));
  menu->Items()->Add(item);
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetPopupMenu(menu);
  ShowForm();
  ModalSeam::QueueMenuItem("Hello");
  TPoint screen = panel->ClientToScreen({5, 5});
  // WM_CONTEXTMENU carries screen coordinates in lParam. The control shows its PopupMenu, which
  // takes the queued answer and records the panel as its PopupComponent.
  panel->Perform(WM_CONTEXTMENU, panel->Handle(), MakeLParam(screen.X, screen.Y));
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(menu->PopupComponent(), panel);
}

TEST_F(UiTest, MenusStreamTheirItemsAsChildren) {
  Form->SetName("MenuForm");
  auto* menu = new TMainMenu(Form);
  menu->SetName("MainMenu1");
  auto* file = new TMenuItem(Form);
  file->SetName("File1");
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* exit = new TMenuItem(Form);
  exit->SetName("Exit1");
  exit->SetCaption("E&xit");
  exit->SetShortCut(ShortCut(VK_F4, TShiftState{ssAlt}));
  file->Add(exit);
  Form->SetMenu(menu);
  TMemoryStream bin, text;
  // Writes the form in binary, then turns it into text, so the test can look for exact lines.
  WriteComponentToStream(bin, Form);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  String t(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  // The form's Menu property refers to the menu by name, while the items are written as child
  // objects nested under it.
  EXPECT_NE(t.find("  Menu = MainMenu1\n"), String::npos) << t;
  EXPECT_NE(t.find("  object MainMenu1: TMainMenu\n"), String::npos);
  EXPECT_NE(
      t.find(
          "    object File1: TMenuItem\n      Caption = '&File'\n      object Exit1: TMenuItem\n   "
          "     Caption = 'E&xit'\n        ShortCut = 32883\n      end\n    end\n"),
      String::npos)
      << t;
  // The binary stream is rewound and read into a new form, so the menu, its items and their
  // shortcuts must all come back from the stream alone.
  bin.SetPosition(0);
  delete Form;
  Form = new TForm(nullptr);
  ReadComponentFromStream(bin, Form);
  ASSERT_NE(Form->Menu(), nullptr);
  ASSERT_EQ(Form->Menu()->Items()->Count(), 1);
  TMenuItem* f = Form->Menu()->Items()->Items(0);
  ASSERT_EQ(f->Count(), 1);
  EXPECT_EQ(f->Items(0)->ShortCut(), ShortCut(VK_F4, TShiftState{ssAlt}));
}

TEST_F(UiTest, TimersTickOnTheMessageLoopWhileEnabled) {
  auto* t = new TTimer(Form);
  t->SetInterval(10);
  Integer ticks = 0;
  t->OnTimerProc = [&ticks] { ++ticks; };
  // RunUntil pumps messages until the predicate holds or the time limit in milliseconds passes,
  // and returns whether it held. At a 10 ms interval, three ticks are expected well within 3000.
  ASSERT_TRUE(TestInput::RunUntil([&] { return ticks >= 3; }, 3000));
  t->SetEnabled(false);
  Integer stopped = ticks;
  // After the timer is disabled, pumping for another 60 ms must add no ticks.
  TestInput::RunUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, stopped);
  // A designed timer does not tick.
  auto* d = new TTimer(Form);
  d->SetInterval(5);
  // Marked as designing, the timer must not start even when it is disabled and then enabled again.
  d->SetDesigning(true);
  d->SetEnabled(false);
  d->SetEnabled(true);
  TestInput::RunUntil([] { return false; }, 50);
  EXPECT_EQ(d->TickCount(), 0);
}

TEST_F(UiTest, TheClipboardCarriesTextAndNamedFormatsTogether) {
  // Registered formats are numbered from 0xC000 up. Registering the same name again returns the
  // same number, and the name can be read back from the number.
  Cardinal fmt = RegisterClipboardFormat("Tessaro Components");
  EXPECT_GE(fmt, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("Tessaro Components"), fmt);
  EXPECT_EQ(GetClipboardFormatName(fmt), "Tessaro Components");
  const Byte data[] = {'T', 'P', 'F', '0', 0, 1, 2};
  // Between Open and Close, each set adds a format instead of replacing the others, so the byte
  // buffer and the text are both present.
  Clipboard()->Open();
  Clipboard()->SetBuffer(fmt, data, sizeof data);
  Clipboard()->SetAsText("object Button1: TButton");
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(fmt));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->GetBuffer(fmt), std::vector<Byte>(data, data + sizeof data));
  EXPECT_EQ(Clipboard()->AsText(), "object Button1: TButton");
  // Outside Open/Close a set replaces everything.
  Clipboard()->SetAsText("plain");
  EXPECT_FALSE(Clipboard()->HasFormat(fmt));
  EXPECT_EQ(Clipboard()->AsText(), "plain");
}

TEST_F(UiTest, TheRegistryKeepsTypedValuesInItsFile) {
  // The registry is kept in a file, so the test points it at a file in the temp directory and
  // removes that file first. This makes it start empty.
  String file = (std::filesystem::temp_directory_path() / "korvex_registry_test.ini").string();
  std::remove(file.c_str());
  TRegistry::SetFileName(file);
  {
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("\\Software\\Korvex\\Property Editors\\Collection Editor", true));
    r.WriteInteger("Width", 420);
    r.WriteString("Caption", "Items");
    r.WriteBool("Visible", true);
    r.WriteFloat("Ratio", 0.25);
    r.CloseKey();
  }
  TRegistry r;
  EXPECT_TRUE(r.KeyExists("\\Software\\Korvex"));
  // With CanCreate false, opening a key that does not exist fails instead of creating it.
  EXPECT_FALSE(r.OpenKey("\\Software\\Nowhere", false));
  ASSERT_TRUE(r.OpenKeyReadOnly("\\Software\\Korvex\\Property Editors\\Collection Editor"));
  EXPECT_EQ(r.ReadInteger("Width"), 420);
  EXPECT_EQ(r.ReadString("Caption"), "Items");
  EXPECT_TRUE(r.ReadBool("Visible"));
  EXPECT_DOUBLE_EQ(r.ReadFloat("Ratio"), 0.25);
  EXPECT_EQ(r.GetDataType("Width"), rdInteger);
  // Each value keeps its type. Reading the string value as an integer throws, and a key opened
  // read-only rejects writes.
  EXPECT_THROW(r.ReadInteger("Caption"), ERegistryException);
  EXPECT_THROW(r.WriteInteger("Width", 1), ERegistryException) << "read-only key";
  std::vector<String> names;
  r.GetValueNames(names);
  // GetValueNames fills the vector with the four values written above.
  EXPECT_EQ(names.size(), 4u);
  r.CloseKey();
  ASSERT_TRUE(r.OpenKey("\\Software\\Korvex", false));
  // GetKeyNames fills the same vector again, this time with the one direct subkey only.
  r.GetKeyNames(names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Property Editors");
  r.CloseKey();
  // DeleteKey also removes the subkeys below it.
  EXPECT_TRUE(r.DeleteKey("\\Software\\Korvex"));
  EXPECT_FALSE(r.KeyExists("\\Software\\Korvex\\Property Editors"));
  // The registry is reset to an empty file name and the temp file is removed, so later tests do
  // not see these keys.
  TRegistry::SetFileName("");
  std::remove(file.c_str());
}

TEST_F(UiTest, CommonDialogsTakeQueuedAnswers) {
  auto* open = new TOpenDialog(Form);
  open->SetDefaultExt("dfm");
  open->SetFilter("Form resource (*.dfm)|*.dfm|All files (*.*)|*.*");
  // The queued name has no extension, so Execute appends DefaultExt.
  ModalSeam::QueueFileName("/tmp/Unit1");
  ASSERT_TRUE(open->Execute());
  EXPECT_EQ(open->FileName(), "/tmp/Unit1.dfm") << "the default extension is added";
  // A cancelled dialog returns false and keeps the previous FileName.
  ModalSeam::QueueResult(mrCancel);
  EXPECT_FALSE(open->Execute());
  EXPECT_EQ(open->FileName(), "/tmp/Unit1.dfm");

  auto* colour = new TColorDialog(Form);
  ModalSeam::QueueColor(clTeal);
  ASSERT_TRUE(colour->Execute());
  EXPECT_EQ(colour->Color(), clTeal);

  auto* font = new TFontDialog(Form);
  TModalAnswer fa;
  fa.Font = std::make_shared<TFont>();
  fa.Font->SetName("Courier New");
  fa.Font->SetHeight(-13);
  // A general answer can carry a font. Execute copies its name and height into the dialog's font.
  ModalSeam::Queue(fa);
  ASSERT_TRUE(font->Execute());
  EXPECT_EQ(font->Font()->GetName(), "Courier New");

  struct F : TObject {
    String Found;
    void Find(TObject* s) { Found = static_cast<TFindDialog*>(s)->FindText(); }
  } f;
  auto* find = new TFindDialog(Form);
  find->OnFind.SetMethod(MakeMethod<&F::Find>(&f));
  TModalAnswer q;
  q.Text = "Button1";
  // A find dialog takes the answer's text as FindText and fires OnFind from Execute.
  ModalSeam::Queue(q);
  EXPECT_TRUE(find->Execute());
  EXPECT_EQ(f.Found, "Button1");

  // The answer is queued for the "MessageDlg" kind only. The log then records the call's kind and
  // a caption taken from mtError.
  ModalSeam::QueueResult(mrAll, "MessageDlg");
  EXPECT_EQ(MessageDlg("Error in line 3.\nIgnore this error?", mtError,
                       TMsgDlgButtons{mbYes, mbNo, mbAll}),
            mrAll);
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "MessageDlg");
  EXPECT_EQ(ModalSeam::Log().back().Caption, "Error");
  // Without an answer a test does not block: it fails loudly.
  EXPECT_THROW(open->Execute(), EModalNotAnswered);
  EXPECT_THROW(MessageDlg("?", mtConfirmation, mbYesNoCancel), EModalNotAnswered);
  String v = "x";
  TModalAnswer in;
  in.Text = "Scale 150";
  ModalSeam::Queue(in);
  // InputQuery returns true and replaces v with the queued text.
  EXPECT_TRUE(InputQuery("Scale", "Percent", v));
  EXPECT_EQ(v, "Scale 150");
}

// Records the drag events. Over accepts any non-null source, Drop keeps the source and the drop
// point, and End keeps the target, which is null when no control accepted the drop.
struct TDragRecorder : TObject {
  Integer Overs = 0, Drops = 0, Ends = 0;
  TObject* DropSource = nullptr;
  TPoint DropAt;
  TObject* EndTarget = nullptr;
  void Over(TObject*, TObject* source, Integer, Integer, TDragState, bool& accept) {
    ++Overs;
    accept = source != nullptr;
  }
  void Drop(TObject*, TObject* source, Integer x, Integer y) {
    ++Drops;
    DropSource = source;
    DropAt = {x, y};
  }
  void End(TObject*, TObject* target, Integer, Integer) {
    ++Ends;
    EndTarget = target;
  }
};

TEST_F(UiTest, DraggingAControlDropsItOnAnAcceptingTarget) {
  auto* source = new TTestPanel(Form);
  source->SetParent(Form);
  source->SetBounds(0, 0, 50, 50);
  // With dmAutomatic, a mouse down on the source starts a drag at once.
  source->SetDragMode(dmAutomatic);
  auto* target = new TTestPanel(Form);
  target->SetParent(Form);
  target->SetBounds(100, 0, 80, 80);
  TDragRecorder r;
  target->OnDragOver.SetMethod(MakeMethod<&TDragRecorder::Over>(&r));
  target->OnDragDrop.SetMethod(MakeMethod<&TDragRecorder::Drop>(&r));
  source->OnEndDrag.SetMethod(MakeMethod<&TDragRecorder::End>(&r));
  ShowForm();
  TestInput::MouseDown(source, mbLeft, {10, 10});
  EXPECT_EQ(source->Dragging(), true);
  TestInput::MouseMove(target, {5, 5});
  TestInput::MouseMove(target, {20, 25});
  EXPECT_GT(r.Overs, 0);
  TestInput::MouseUp(target, mbLeft, {20, 25});
  EXPECT_EQ(r.Drops, 1);
  EXPECT_EQ(r.DropSource, source);
  // The drop point is in the target's client coordinates, the same point passed to MouseUp.
  EXPECT_EQ(r.DropAt, (TPoint{20, 25}));
  EXPECT_EQ(r.Ends, 1);
  EXPECT_EQ(r.EndTarget, target);
  EXPECT_FALSE(source->Dragging());
  // Released where nobody accepts: the drag ends without a drop.
  TestInput::MouseDown(source, mbLeft, {10, 10});
  TestInput::MouseMove(source, {40, 40});
  TestInput::MouseUp(source, mbLeft, {40, 40});
  EXPECT_EQ(r.Drops, 1);
  EXPECT_EQ(r.Ends, 2);
  EXPECT_EQ(r.EndTarget, nullptr);
}

TEST_F(UiTest, TheApplicationHintShowsAfterThePauseAndHides) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  // The text before '|' is shown in the hint window, and the part after it becomes
  // Application->Hint.
  panel->SetHint("Short|Long help text");
  panel->SetShowHint(true);
  // A 10 ms pause shows the hint soon, and the 2000 ms hide pause keeps it up while the test
  // checks it.
  Application->SetHintPause(10);
  Application->SetHintHidePause(2000);
  ShowForm();
  TestInput::MouseMove(panel, {5, 5});
  EXPECT_EQ(Application->Hint(), "Long help text");
  ASSERT_TRUE(TestInput::RunUntil(
      [] { return Application->HintWindow() && Application->HintWindow()->IsHintShowing(); },
      2000));
  EXPECT_EQ(Application->HintWindow()->Caption(), "Short");
  // The hint window is a top-level tool window the mouse passes through.
  HWND h = Application->HintWindow()->WindowHandle();
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // WM_EX_TRANSPARENT and an HTTRANSPARENT hit test let mouse input pass to the windows below.
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  Application->CancelHint();
  EXPECT_FALSE(Application->HintWindow()->IsHintShowing());
}

TEST_F(UiTest, APopupToolWindowShowsWithoutTakingTheFocus) {
  auto* edit = new TTestEdit(Form);
  edit->SetParent(Form);
  ShowForm();
  edit->SetFocus();
  TPopupToolWindow ruler(nullptr);
  ruler.SetColor(clBlue);
  ruler.SetMouseThrough(true);
  // Bounds gives a window 1 pixel wide and 100 tall at (200, 200). Showing it must leave the focus
  // on the edit box.
  ruler.ShowAt(Bounds(200, 200, 1, 100));
  TestInput::Flush();
  EXPECT_TRUE(IsWindowVisible(ruler.WindowHandle()));
  EXPECT_TRUE(edit->Focused());
  // With SetMouseThrough, a point inside the window hit-tests as HTTRANSPARENT.
  EXPECT_EQ(SendMessage(ruler.WindowHandle(), WM_NCHITTEST, 0, MakeLParam(200, 250)),
            HTTRANSPARENT);
  TRect r;
  GetWindowRect(ruler.WindowHandle(), r);
  EXPECT_EQ(r, Bounds(200, 200, 1, 100));
}

TEST_F(UiTest, AFormReparentedIntoAControlKeepsItsFrameAndHitTests) {
  auto* host = new TForm(nullptr);
  host->SetBounds(0, 0, 800, 600);
  auto* surface = new TTestPanel(host);
  surface->SetParent(host);
  surface->SetAlign(alClient);
  host->Show();
  Form->SetBorderStyle(bsSizeable);
  Form->SetBounds(0, 0, 300, 200);
  ShowForm();
  HWND f = Form->Handle();
  SetParent(f, surface->Handle());
  // Moves the form to (35, 31) inside the surface while keeping its outer size of 300 by 200.
  SetWindowPos(f, 0, 35, 31, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  TestInput::Flush();
  EXPECT_EQ(GetParent(f), surface->Handle());
  // The outer size keeps the frame: client area = size - frame - caption.
  EXPECT_EQ(Form->ClientWidth(), 300 - 8);
  EXPECT_EQ(Form->ClientHeight(), 200 - 27);
  TRect wr;
  GetWindowRect(f, wr);
  TPoint origin = surface->ClientToScreen({35, 31});
  EXPECT_EQ(wr.TopLeft(), origin);
  struct H {
    TPoint At;
    Integer Hit;
  };
  // Points relative to the form's outer top-left corner. Each is turned into screen coordinates
  // and must hit the expected part of the frame; for example, (290, 12) falls on the close button.
  for (H h : {H{{150, 10}, HTCAPTION}, H{{150, 100}, HTCLIENT}, H{{1, 100}, HTLEFT},
              H{{298, 198}, HTBOTTOMRIGHT}, H{{150, 198}, HTBOTTOM}, H{{290, 12}, HTCLOSE}}) {
    TPoint s{origin.X + h.At.X, origin.Y + h.At.Y};
    EXPECT_EQ(SendMessage(f, WM_NCHITTEST, 0, MakeLParam(s.X, s.Y)), h.Hit)
        << h.At.X << "," << h.At.Y;
  }
  // Taking away the caption and frame style (a surface hiding the borders).
  SetWindowLong(f, GWL_STYLE, GetWindowLong(f, GWL_STYLE) & static_cast<Integer>(0xFF30FFFF));
  // Without the caption and frame, the client area takes the whole outer width, and the former
  // caption point is now client area.
  EXPECT_EQ(Form->ClientWidth(), 300);
  EXPECT_EQ(SendMessage(f, WM_NCHITTEST, 0, MakeLParam(origin.X + 150, origin.Y + 10)), HTCLIENT);
  // A designer can take the frame's hit test over.
  TTestDesigner designer(Form);
  // While designing with a designer set, WM_NCHITTEST is handed to the designer, which records it.
  Form->SetDesigning(true);
  Form->SetDesigner(&designer);
  SendMessage(f, WM_NCHITTEST, 0, MakeLParam(origin.X + 5, origin.Y + 5));
  EXPECT_TRUE(designer.SawMessage(Form, WM_NCHITTEST));
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
  // The form is detached from the surface before the host is deleted.
  SetParent(f, 0);
  delete host;
}

TEST_F(UiTest, FrozenWindowsDoNotPaintUntilThawed) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  ShowForm();
  Integer p = panel->Paints;
  // WM_SETREDRAW with 0 stops painting, so neither Repaint nor flushing the message queue adds a
  // paint.
  SendMessage(panel->Handle(), WM_SETREDRAW, 0, 0);
  panel->Repaint();
  TestInput::Flush();
  EXPECT_EQ(panel->Paints, p);
  SendMessage(panel->Handle(), WM_SETREDRAW, 1, 0);
  // After redraw is turned back on, Repaint paints at once, with no flush needed.
  panel->Repaint();
  EXPECT_GT(panel->Paints, p);
}

TEST_F(UiTest, ImageListsCutStripsAndDrawEnabledOrDisabled) {
  // A fuchsia 32x16 strip with a blue square on its left half and a red square on its right half.
  TBitmap strip(32, 16);
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect(Rect(0, 0, 32, 16));
  strip.Canvas()->Brush()->SetColor(clBlue);
  strip.Canvas()->FillRect(Rect(2, 2, 14, 14));
  strip.Canvas()->Brush()->SetColor(clRed);
  strip.Canvas()->FillRect(Rect(18, 2, 30, 14));
  auto* il = new TImageList(Form);
  // AddMasked cuts the strip into two images of the list's size and returns the index of the first
  // image. Fuchsia becomes the mask.
  EXPECT_EQ(il->AddMasked(&strip, clFuchsia), 0);
  ASSERT_EQ(il->Count(), 2);
  TBitmap target(16, 16);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 16, 16));
  // Image 1 is the red square. Its masked corner leaves the white background showing.
  il->Draw(target.Canvas(), 0, 0, 1, true);
  EXPECT_EQ(target.Pixel(5, 5), clRed);
  EXPECT_EQ(target.Pixel(0, 0), clWhite) << "the mask colour is transparent";
  TBitmap disabled(16, 16);
  disabled.Canvas()->Brush()->SetColor(clWhite);
  disabled.Canvas()->FillRect(Rect(0, 0, 16, 16));
  // Drawing with enabled false must not keep the original red.
  il->Draw(disabled.Canvas(), 0, 0, 1, false);
  EXPECT_NE(disabled.Pixel(5, 5), clRed) << "a disabled image is greyed";
  // Written to a form file and read back.
  TMemoryStream s;
  Form->SetName("ILForm");
  il->SetName("ImageList1");
  WriteComponentToStream(s, Form);
  s.SetPosition(0);
  delete Form;
  Form = new TForm(nullptr);
  // The list is read back from the stream into a fresh form, and its mask comes back as alpha: 0
  // in the masked corner and 255 inside the square.
  ReadComponentFromStream(s, Form);
  auto* back = dynamic_cast<TImageList*>(Form->FindComponent("ImageList1"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Count(), 2);
  TBitmap red;
  ASSERT_TRUE(back->GetBitmap(1, &red));
  EXPECT_EQ(red.Pixel(5, 5), clRed);
  EXPECT_EQ(red.PixelAlpha(0, 0), 0) << "the mask travelled with the image";
  EXPECT_EQ(red.PixelAlpha(5, 5), 255);
}

}  // namespace

namespace {

// Image-list data as the platform writes it: header, image bitmap, mask.
std::vector<Byte> PlatformImageListData(TBitmap& images, TBitmap& masks, Integer count, Integer cx,
                                        Integer cy) {
  // A 28-byte header followed by the saved image bitmap and then the saved mask bitmap. The bytes
  // this code does not set stay zero.
  std::vector<Byte> d(28, 0);
  // Writes a 16-bit value low byte first: a count of 5 sets d[4] = 5 and d[5] = 0.
  auto put = [&](std::size_t at, Integer v) {
    d[at] = static_cast<Byte>(v & 0xFF);
    d[at + 1] = static_cast<Byte>((v >> 8) & 0xFF);
  };
  d[0] = 'I';
  d[1] = 'L';
  put(2, 0x101);
  put(4, count);
  put(6, count);
  put(8, 4);
  put(10, cx);
  put(12, cy);
  put(14, 0xFFFF);
  put(16, 0xFFFF);
  put(18, 1);  // masked
  // Each bitmap is saved to its own stream and appended as it is, images first and then masks.
  for (TBitmap* b : {&images, &masks}) {
    TMemoryStream s;
    b->SaveToStream(s);
    const Byte* p = static_cast<const Byte*>(s.Memory());
    d.insert(d.end(), p, p + s.Size());
  }
  return d;
}

TEST_F(UiTest, ImageListsReadThePlatformsImageListData) {
  // Five 8x8 images, four to a row; the mask leaves a one-pixel frame out.
  TBitmap images(32, 16), masks(32, 16);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow, clAqua};
  masks.Canvas()->Brush()->SetColor(clWhite);
  masks.Canvas()->FillRect(Rect(0, 0, 32, 16));
  // Image i sits at column i % 4 and row i / 4, so image 4 starts at (0, 8). Its mask is black
  // inside and keeps the white one-pixel frame.
  for (int i = 0; i < 5; ++i) {
    TRect r = Bounds((i % 4) * 8, (i / 4) * 8, 8, 8);
    images.Canvas()->Brush()->SetColor(colours[i]);
    images.Canvas()->FillRect(r);
    masks.Canvas()->Brush()->SetColor(clBlack);
    masks.Canvas()->FillRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
  }
  std::vector<Byte> data = PlatformImageListData(images, masks, 5, 8, 8);
  String hex;
  // Hex-encodes each byte, high nibble first, so 0xAB becomes "AB". This is the form the text
  // format uses for binary properties.
  for (Byte b : data) {
    static const char* h = "0123456789ABCDEF";
    hex += h[b >> 4];
    hex += h[b & 15];
  }
  // The list's data goes in as the Bitmap binary property, inside braces.
  String text =
      "object ILForm2: TForm\n  object ImageList1: TImageList\n    Height = 8\n    Width = 8\n    "
      "Bitmap = {" +
      hex + "}\n  end\nend\n";
  auto* f = new TForm(nullptr);
  ReadFormText(text, f);
  auto* il = dynamic_cast<TImageList*>(f->FindComponent("ImageList1"));
  ASSERT_NE(il, nullptr);
  ASSERT_EQ(il->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    TBitmap one;
    ASSERT_TRUE(il->GetBitmap(i, &one));
    // Pixel (4, 4) lies inside the black part of each mask, so it keeps the image's colour and
    // full alpha. Pixel (0, 0) is on the white frame and is masked out.
    EXPECT_EQ(one.Pixel(4, 4), colours[i]) << i;
    EXPECT_EQ(one.PixelAlpha(4, 4), 255) << i;
    EXPECT_EQ(one.PixelAlpha(0, 0), 0) << "masked out: " << i;
  }
  // Unchanged, the list writes back the very bytes it read.
  TMemoryStream out;
  WriteComponentToStream(out, f);
  String written(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  String raw(reinterpret_cast<const char*>(data.data()), data.size());
  // The list was not changed, so the binary it writes must contain the exact bytes it was read
  // from.
  EXPECT_NE(written.find(raw), String::npos);
  delete f;
}

}  // namespace
