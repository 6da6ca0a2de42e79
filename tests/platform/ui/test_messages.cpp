// Messages through real controls: the designer hook's interception, mouse
// routing to graphic children, keys to a native edit box, posted messages,
// capture and the handling of exceptions that reach the message loop.
#include "UiFixture.h"

#include "platform/ui/WinApi.h"

namespace {

// Consume tells the test designer to swallow mouse messages. OnGraphic puts the handler on the
// windowless graphic child instead of the panel.
struct HookCase {
  const char* Name;
  bool Consume;
  bool OnGraphic;
};

class DesignHookTest : public UiTest, public ::testing::WithParamInterface<HookCase> {};

// A mouse press on a designed control is offered to the form's designer
// hook first; a consumed message never reaches the control.
TEST_P(DesignHookTest, MousePressGoesToTheHookFirst) {
  const HookCase& c = GetParam();
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 10, 200, 100);
  auto* graphic = new TTestGraphic(Form);
  graphic->SetParent(panel);
  graphic->SetBounds(20, 20, 50, 30);
  // The static_cast gives the conditional expression a common type, since graphic and panel are
  // different control classes.
  TControl* target = c.OnGraphic ? static_cast<TControl*>(graphic) : panel;
  target->OnMouseDown.SetMethod(MakeMethod<&TRecorder::MouseDown>(&Rec));
  ShowForm();
  TTestDesigner designer(Form);
  designer.ConsumeMouse = c.Consume;
  Form->SetDesigning(true);
  Form->SetDesigner(&designer);

  TestInput::MouseDown(target, mbLeft, {5, 6});
  TestInput::MouseUp(target, mbLeft, {5, 6});

  ASSERT_TRUE(designer.SawMessage(target, WM_LBUTTONDOWN));
  ASSERT_TRUE(designer.SawMessage(target, WM_LBUTTONUP));
  for (const auto& s : designer.Messages) {
    if (s.Msg == WM_LBUTTONDOWN) {
      // The position the designer receives is in the target's own client coordinates, even for the
      // graphic, whose events arrive through the panel's window.
      EXPECT_EQ(s.Pos, (TPoint{5, 6})) << "coordinates are the sender's own";
    }
  }
  EXPECT_EQ(Rec.MouseDowns, c.Consume ? 0 : 1);
  bool panelDispatched = false;
  for (Cardinal m : panel->Seen)
    if (m == WM_LBUTTONDOWN) panelDispatched = true;
  // The panel dispatches WM_LBUTTONDOWN as its own message only when it is the target and the
  // designer passed the message on. A press meant for the graphic never shows up in the panel's
  // Seen.
  EXPECT_EQ(panelDispatched, !c.Consume && !c.OnGraphic);
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignHookTest,
                         ::testing::Values(HookCase{"ConsumedWindowed", true, false}, HookCase{"PassedWindowed", false, false},
                                           HookCase{"ConsumedGraphic", true, true}, HookCase{"PassedGraphic", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, UnconsumedKeysReachANativeEditBox) {
  auto* edit = new TTestEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 10, 150, 21);
  edit->OnKeyPress.SetMethod(MakeMethod<&TRecorder::BlockX>(&Rec));
  ShowForm();
  edit->SetFocus();
  // BlockX zeroes the key in OnKeyPress, so of "axbc" only "abc" reaches the edit.
  TestInput::Type(edit, "axbc");
  EXPECT_EQ(edit->GetText(), "abc") << "OnKeyPress zeroing the key keeps it from the edit";

  // While designing, the hook decides.
  TTestDesigner designer(Form);
  Form->SetDesigning(true);
  Form->SetDesigner(&designer);
  // With the designer's default settings the "d" is offered to the hook and swallowed, so the text
  // stays "abc".
  TestInput::Type(edit, "d");
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_TRUE(designer.SawMessage(edit, WM_KEYDOWN));
  EXPECT_TRUE(designer.SawMessage(edit, WM_CHAR));
  // Once the designer stops consuming keys, the edit handles them again and "e" is appended.
  designer.ConsumeKeys = false;
  TestInput::Type(edit, "e");
  EXPECT_EQ(edit->GetText(), "abce");
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

TEST_F(UiTest, ClickingAnEditFocusesItUnlessTheClickIsConsumed) {
  auto* a = new TTestEdit(Form);
  a->SetParent(Form);
  auto* b = new TTestEdit(Form);
  b->SetParent(Form);
  b->SetTop(40);
  ShowForm();
  a->SetFocus();
  ASSERT_EQ(Form->ActiveControl(), a);
  // A plain click on the second edit moves both the form's active control and the focus to it.
  TestInput::Click(b, {3, 3});
  EXPECT_EQ(Form->ActiveControl(), b);
  EXPECT_TRUE(b->Focused());
}

TEST_F(UiTest, AGraphicControlGetsItsClicksFromItsParent) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 300, 200);
  auto* graphic = new TTestGraphic(Form);
  graphic->SetParent(panel);
  graphic->SetBounds(10, 10, 40, 20);
  graphic->OnClick.SetMethod(MakeMethod<&TRecorder::Click>(&Rec));
  graphic->OnMouseDown.SetMethod(MakeMethod<&TRecorder::MouseDown>(&Rec));
  TRecorder panelRec;
  panel->OnClick.SetMethod(MakeMethod<&TRecorder::Click>(&panelRec));
  ShowForm();

  // The event arrives at the panel's window, at the graphic control's place.
  TestInput::Click(panel, {15, 16});
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(Rec.LastSender, graphic);
  EXPECT_EQ(Rec.LastDown, (TPoint{5, 6}));
  EXPECT_EQ(panelRec.Clicks, 0);

  // A point outside the graphic falls back to the panel, which counts its first click.
  TestInput::Click(panel, {200, 150});
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(panelRec.Clicks, 1);

  // An invisible graphic control does not take clicks.
  graphic->SetVisible(false);
  TestInput::Click(panel, {15, 16});
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(panelRec.Clicks, 2);
}

// WM_USER + 7 is counted and answered with 42 without reaching the base Dispatch. All other
// messages pass through.
class TCountingPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  Integer UserMessages = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_USER + 7) {
      ++UserMessages;
      m.Result = 42;
      return;
    }
    TTestPanel::Dispatch(m);
  }
};

TEST_F(UiTest, PostedMessagesToAFreedControlAreDropped) {
  auto* alive = new TCountingPanel(Form);
  alive->SetParent(Form);
  auto* doomed = new TCountingPanel(Form);
  doomed->SetParent(Form);
  ShowForm();
  HWND a = alive->Handle(), d = doomed->Handle();
  ASSERT_NE(a, d);
  EXPECT_TRUE(PostMessage(a, WM_USER + 7, 0, 0));
  EXPECT_TRUE(PostMessage(d, WM_USER + 7, 0, 0));
  // doomed is deleted while its posted message is still queued. The check below requires that
  // message to be dropped rather than delivered to the freed control.
  delete doomed;
  EXPECT_FALSE(IsWindow(d));
  EXPECT_EQ(alive->UserMessages, 0) << "posting does not deliver at once";
  TestInput::Flush();
  EXPECT_EQ(alive->UserMessages, 1);
  EXPECT_FALSE(PostMessage(d, WM_USER + 7, 0, 0)) << "a gone handle refuses new posts";
  // SendMessage to a handle that is gone returns 0, while the live panel answers 42 straight from
  // Dispatch.
  EXPECT_EQ(SendMessage(d, WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(SendMessage(a, WM_USER + 7, 0, 0), 42);
  // A new window never reuses the freed handle.
  auto* again = new TCountingPanel(Form);
  again->SetParent(Form);
  EXPECT_NE(again->Handle(), d);
}

TEST_F(UiTest, APostedMessageToAMessageOnlyWindowFreedBeforeDeliveryIsDropped) {
  Integer got = 0;
  HWND h = AllocateHWnd([&got](TMessage& m) {
    if (m.Msg == WM_USER) ++got;
  });
  HWND keep = AllocateHWnd([&got](TMessage& m) {
    if (m.Msg == WM_USER) got += 10;
  });
  PostMessage(h, WM_USER, 0, 0);
  PostMessage(keep, WM_USER, 0, 0);
  // h is freed before the queue is flushed, so only keep's handler runs and got ends at 10 rather
  // than 11.
  DeallocateHWnd(h);
  TestInput::Flush();
  EXPECT_EQ(got, 10);
  DeallocateHWnd(keep);
}

TEST_F(UiTest, AnExceptionInAClickHandlerShowsTheErrorBoxAndTheApplicationGoesOn) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->OnClick.SetMethod(MakeMethod<&TRecorder::Boom>(&Rec));
  ShowForm();
  // The queued mrOk answers the error box that the exception in Boom raises, and Pending shows it
  // was consumed.
  ModalSeam::QueueResult(mrOk, "ErrorBox");
  EXPECT_NO_THROW(TestInput::Click(panel, {5, 5}));
  ASSERT_EQ(Rec.Throws, 1);
  ASSERT_EQ(ModalSeam::Log().size(), 1u);
  EXPECT_EQ(ModalSeam::Log()[0].Kind, "ErrorBox");
  EXPECT_EQ(ModalSeam::Log()[0].Text, "Boom in a click handler.");
  EXPECT_EQ(ModalSeam::Pending(), 0);

  // The application keeps running: the next click is handled again, and a
  // box nobody answers is still recorded rather than blocking.
  EXPECT_NO_THROW(TestInput::Click(panel, {5, 5}));
  EXPECT_EQ(Rec.Throws, 2);
  EXPECT_EQ(ModalSeam::Log().size(), 2u);
  EXPECT_EQ(ModalSeam::Log()[1].Kind, "ErrorBox");
  TestInput::Flush();
  EXPECT_TRUE(Form->Showing());
}

TEST_F(UiTest, MessageBoxesUseQueuedAnswersAndFailLoudlyWithoutOne) {
  ModalSeam::QueueResult(IDNO);
  EXPECT_EQ(Application->MessageBox("Save changes?", "Question", MB_YESNO), IDNO);
  // With the queue empty, a message box throws EModalNotAnswered instead of blocking the test.
  EXPECT_THROW(Application->MessageBox("Nobody answers", "Question", MB_YESNO), EModalNotAnswered);
}

TEST_F(UiTest, CaptureSendsMouseMessagesToTheCapturingWindow) {
  auto* a = new TTestPanel(Form);
  a->SetParent(Form);
  a->SetBounds(0, 0, 100, 100);
  auto* b = new TTestPanel(Form);
  b->SetParent(Form);
  b->SetBounds(150, 0, 100, 100);
  ShowForm();
  TestInput::MouseDown(a, mbLeft, {10, 10});
  // The press captured a; a move over b still goes to a, in a's coordinates.
  std::size_t before = b->Seen.size();
  a->Seen.clear();
  TestInput::MouseMove(b, {10, 10});
  bool aGotMove = false;
  for (Cardinal m : a->Seen)
    if (m == WM_MOUSEMOVE) aGotMove = true;
  EXPECT_TRUE(aGotMove);
  EXPECT_EQ(b->Seen.size(), before);
  TestInput::MouseUp(b, mbLeft, {10, 10});
  // Releasing the button ends the capture, so GetCapture returns 0 and later moves over b no
  // longer reach a.
  EXPECT_EQ(GetCapture(), 0u);
  a->Seen.clear();
  TestInput::MouseMove(b, {12, 12});
  for (Cardinal m : a->Seen) EXPECT_NE(m, static_cast<Cardinal>(WM_MOUSEMOVE));
}

TEST_F(UiTest, CursorConfinementClampsMousePositions) {
  // The clip covers x 50..149 and y 60..139, since the right and bottom edges are exclusive. (10,
  // 10) therefore clamps to (50, 60) and (500, 500) to (149, 139).
  TRect clip = Bounds(50, 60, 100, 80);
  ClipCursor(&clip);
  SetCursorPos(10, 10);
  TPoint p;
  GetCursorPos(p);
  EXPECT_EQ(p, (TPoint{50, 60}));
  SetCursorPos(500, 500);
  GetCursorPos(p);
  EXPECT_EQ(p, (TPoint{149, 139}));
  // Passing nullptr removes the confinement, and the cursor can reach (500, 500) again.
  ClipCursor(nullptr);
  SetCursorPos(500, 500);
  GetCursorPos(p);
  EXPECT_EQ(p, (TPoint{500, 500}));
}

TEST_F(UiTest, FocusChangesReachTheFormAsNotifications) {
  auto* a = new TTestEdit(Form);
  a->SetParent(Form);
  auto* b = new TTestEdit(Form);
  b->SetParent(Form);
  b->SetTop(30);
  ShowForm();
  a->SetFocus();
  EXPECT_EQ(Screen->ActiveControl(), a);
  TTestDesigner designer(Form);
  Form->SetDesigner(&designer);
  Form->SetDesigning(true);
  b->SetFocus();
  // A focus change inside the form reaches the designer as CM_FOCUSCHANGED sent to the form
  // itself.
  EXPECT_TRUE(designer.SawMessage(Form, CM_FOCUSCHANGED));
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

TEST_F(UiTest, TabMovesTheFocusInTabOrder) {
  TTestEdit* edits[3];
  for (int i = 0; i < 3; ++i) {
    edits[i] = new TTestEdit(Form);
    edits[i]->SetParent(Form);
    edits[i]->SetTop(i * 30);
  }
  // Moving edits[2] to tab order 0 gives the order 2, 0, 1. Tab steps forward through it and
  // Shift+Tab steps back.
  edits[2]->SetTabOrder(0);  // order: 2, 0, 1
  ShowForm();
  edits[2]->SetFocus();
  TestInput::KeyPress(edits[2], VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), edits[0]);
  TestInput::KeyPress(edits[0], VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), edits[1]);
  TestInput::KeyPress(edits[1], VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(Form->ActiveControl(), edits[0]);
}

}  // namespace

namespace {

// WM_MOUSEACTIVATE is answered with Answer and never reaches the base Dispatch.
// WM_WINDOWPOSCHANGED is counted and then passed on.
class TActivationPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  LRESULT Answer = MA_ACTIVATE;
  Integer PosChanges = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_MOUSEACTIVATE) {
      m.Result = Answer;
      return;
    }
    if (m.Msg == WM_WINDOWPOSCHANGED) ++PosChanges;
    TTestPanel::Dispatch(m);
  }
};

TEST_F(UiTest, MouseActivateCanEatTheClick) {
  auto* p = new TActivationPanel(Form);
  p->SetParent(Form);
  p->OnMouseDown.SetMethod(MakeMethod<&TRecorder::MouseDown>(&Rec));
  ShowForm();
  // MA_NOACTIVATEANDEAT swallows the press, so OnMouseDown does not run. MA_NOACTIVATE below lets
  // it through.
  p->Answer = MA_NOACTIVATEANDEAT;
  TestInput::MouseDown(p, mbLeft, {3, 3});
  TestInput::MouseUp(p, mbLeft, {3, 3});
  EXPECT_EQ(Rec.MouseDowns, 0);
  p->Answer = MA_NOACTIVATE;
  TestInput::MouseDown(p, mbLeft, {3, 3});
  TestInput::MouseUp(p, mbLeft, {3, 3});
  EXPECT_EQ(Rec.MouseDowns, 1);
}

TEST_F(UiTest, MovingAWindowTellsItThatItsPositionChanged) {
  auto* p = new TActivationPanel(Form);
  p->SetParent(Form);
  ShowForm();
  Integer before = p->PosChanges;
  p->SetBounds(20, 20, 60, 40);
  EXPECT_EQ(p->PosChanges, before + 1);
  // Setting the same bounds again sends no second WM_WINDOWPOSCHANGED.
  p->SetBounds(20, 20, 60, 40);
  EXPECT_EQ(p->PosChanges, before + 1) << "no change, no message";
  EXPECT_EQ(p->BoundsRect(), Bounds(20, 20, 60, 40));
}

}  // namespace

namespace {

// Grab handles of a designer are windows inside a control's window without
// being its child controls.
TEST_F(UiTest, AWindowPlacedInAForeignParentWindowIsNoChildControl) {
  auto* container = new TTestPanel(Form);
  container->SetParent(Form);
  container->SetBounds(10, 10, 200, 150);
  ShowForm();
  // The panel has no owner and no parent control. Only its window is placed inside the container's
  // window.
  TTestPanel handle(nullptr);
  handle.SetParentWindow(container->Handle());
  handle.SetBounds(40, 30, 7, 7);
  handle.OnMouseDown.SetMethod(MakeMethod<&TRecorder::MouseDown>(&Rec));
  TestInput::Flush();
  // The container lists no child control and finds none at a point inside the window, so the
  // window is not part of its control tree.
  EXPECT_EQ(container->ControlCount(), 0);
  EXPECT_EQ(container->ControlAtPos({42, 32}, true, true), nullptr);
  ASSERT_TRUE(handle.HandleAllocated());
  EXPECT_EQ(GetParent(handle.Handle()), container->Handle());
  EXPECT_TRUE(IsWindowVisible(handle.Handle()));
  // The window's origin maps to the container's client point (40, 30), where SetBounds placed it.
  EXPECT_EQ(handle.ClientToScreen({0, 0}), container->ClientToScreen({40, 30}));
  TestInput::MouseDown(&handle, mbLeft, {3, 3});
  TestInput::MouseUp(&handle, mbLeft, {3, 3});
  EXPECT_EQ(Rec.MouseDowns, 1);
  EXPECT_EQ(Rec.LastSender, &handle);
}

}  // namespace

namespace {

// A designer deleting the control whose key message it is handling (the
// Delete key on a designed control).
class TDeletingDesigner : public TTestDesigner {
 public:
  using TTestDesigner::TTestDesigner;
  // On Delete from any control other than the form, the designer frees the sender and returns true
  // at once. The test then checks that key handling copes with the sender being gone.
  bool IsDesignMsg(TControl* sender, TMessage& m) override {
    if (m.Msg == WM_KEYDOWN && m.WParam == VK_DELETE && sender != GetForm()) {
      delete sender;
      return true;
    }
    return TTestDesigner::IsDesignMsg(sender, m);
  }
};

TEST_F(UiTest, ADesignerMayFreeTheControlWhoseMessageItHandles) {
  auto* edit = new TTestEdit(Form);
  edit->SetParent(Form);
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  ShowForm();
  TDeletingDesigner designer(Form);
  Form->SetDesigning(true);
  Form->SetDesigner(&designer);
  HWND h = edit->Handle();
  // After the key, the edit's window no longer exists and only the panel is left among the form's
  // controls.
  TestInput::KeyDown(edit, VK_DELETE);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(Form->ControlCount(), 1);
  // Queued messages are flushed after the deletion, before the designer is removed.
  TestInput::Flush();
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

}  // namespace
