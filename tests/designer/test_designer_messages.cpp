// The messages of designed controls: what the designer consumes, how it
// translates them into its key, mouse and drag operations, what it leaves
// to the controls, closing, activation, painting and hover hints.
#include "DesignerFixture.h"
#include "designer/OwnerDsnForm.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Timers.h"

namespace {

class DesignerMessagesTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // The panel sits at (20,30) on the form and the button at (5,6) in the panel, so a button
    // client point (x,y) reaches the designer as (x+25, y+36) in form coordinates; for example
    // (1,2) becomes (26,38).
    Panel = Add<TDsnPanel>(Form, "Panel1", 20, 30, 200, 150);
    Button = Add<TDsnButton>(Panel, "Button1", 5, 6, 75, 25);
    Form->Show();
    TestInput::Flush();
    // The recorder is hooked up only after the form is shown and input is flushed, so nothing
    // produced by showing the form can reach Rec.Log.
    Designer->OnMouseDown.SetMethod(MakeMethod<&TDsnRecorder::MouseDown>(&Rec));
    Designer->OnMouseMove.SetMethod(MakeMethod<&TDsnRecorder::MouseMove>(&Rec));
    Designer->OnMouseUp.SetMethod(MakeMethod<&TDsnRecorder::MouseUp>(&Rec));
    Designer->OnKeyDown.SetMethod(MakeMethod<&TDsnRecorder::KeyDown>(&Rec));
    Designer->OnKeyUp.SetMethod(MakeMethod<&TDsnRecorder::KeyUp>(&Rec));
    Designer->OnKeyPress.SetMethod(MakeMethod<&TDsnRecorder::KeyPress>(&Rec));
  }
  TDsnPanel* Panel = nullptr;
  TDsnButton* Button = nullptr;
};

// The designer takes every key message, and the button sees none of them. The recorder logs key
// down, press and up, while the host listeners see only key down and key press. A dead char
// reaches neither.
TEST_F(DesignerMessagesTest, KeysAreConsumedAndRoutedToTheHostListeners) {
  Activate();
  // F5 has no designer command, so only the routing shows.
  DesignerManager()->AddListener(static_cast<IDesignerHostListener*>(&Listener));
  Button->Perform(WM_KEYDOWN, VK_F5, 0);
  Button->Perform(WM_CHAR, 'a', 0);
  Button->Perform(WM_KEYUP, VK_F5, 0);
  Button->Perform(WM_DEADCHAR, '^', 0);
  // VK_F5 is 116 and 'a' is 97; WM_DEADCHAR leaves no line in the log.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"KeyDown 116", "KeyPress 97", "KeyUp 116"}));
  // Key up is not routed to the listeners, only down and press.
  EXPECT_EQ(Listener.Log, (std::vector<std::string>{"RouteKeyDown 116", "RouteKeyPress 97"}));
  for (Cardinal msg : {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_DEADCHAR})
    EXPECT_FALSE(Button->Saw(msg)) << msg;
  // Unregistered before the test ends, pairing the AddListener call above.
  DesignerManager()->RemoveListener(static_cast<IDesignerHostListener*>(&Listener));
}

TEST_F(DesignerMessagesTest, AnInactiveDesignerConsumesNothing) {
  Activate();
  // Deactivating first and then restoring the designing flag and the designer by hand leaves the
  // hook in place with an inactive designer, so the Active flag alone decides whether messages are
  // consumed.
  Designer->SetActive(false);
  Form->SetDesigning(true);
  Form->SetDesigner(Designer);  // a hook left behind on purpose
  Mouse(Button, WM_LBUTTONDOWN, {3, 4});
  Button->Perform(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_TRUE(Button->Saw(WM_LBUTTONDOWN));
  EXPECT_TRUE(Button->Saw(WM_KEYDOWN));
  EXPECT_TRUE(Rec.Log.empty());
  // The hook is undone in reverse order so the form is not left pointing at the designer.
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false);
}

// Mouse positions arrive in the coordinates of the design container.
TEST_F(DesignerMessagesTest, MousePositionsAreRelativeToTheContainer) {
  Activate();
  // Button point (1,2) plus the button's (5,6) and the panel's (20,30) gives the logged 26,38.
  Mouse(Button, WM_MOUSEMOVE, {1, 2});
  Mouse(Button, WM_LBUTTONDOWN, {3, 4}, MK_LBUTTON);
  Mouse(Button, WM_LBUTTONUP, {3, 4});
  Mouse(Button, WM_LBUTTONDBLCLK, {3, 4}, MK_LBUTTON);
  // The logged button codes are 0 for left and 2 for middle; the panel's own (0,0) maps to its
  // form position 20,30. The double click is logged as a MouseDown marked double.
  Mouse(Panel, WM_MBUTTONDOWN, {0, 0}, MK_MBUTTON);
  EXPECT_EQ(Rec.Log,
            (std::vector<std::string>{"MouseMove 26,38", "MouseDown 0 28,40", "MouseUp 0 28,40",
                                      "MouseDown 0 28,40 double", "MouseDown 2 20,30"}));
  for (Cardinal msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})
    EXPECT_FALSE(Button->Saw(msg)) << msg;

  // The same through the widget set's own events.
  Rec.Log.clear();
  // TestInput drives the control's own mouse events instead of raw messages; the positions and the
  // consumption are the same.
  TestInput::MouseDown(Button, mbLeft, {3, 4});
  TestInput::MouseUp(Button, mbLeft, {3, 4});
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 0 28,40", "MouseUp 0 28,40"}));
  EXPECT_FALSE(Button->Saw(WM_LBUTTONDOWN));
}

TEST_F(DesignerMessagesTest, AGraphicControlsMouseIsTheDesigners) {
  // The label is built by hand rather than with Add: owned by the form, parented to the panel at
  // (100,50).
  auto* label = new TDsnLabel(Form);
  label->SetName("Label1");
  label->SetParent(Panel);
  label->SetBounds(100, 50, 60, 20);
  Activate();
  // Form position 20+100+2 = 122 and 30+50+3 = 83.
  TestInput::MouseDown(label, mbLeft, {2, 3});
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 0 122,83"}));
}

TEST_F(DesignerMessagesTest, OnHandleControlMessageComesFirst) {
  Designer->OnHandleControlMessage.SetMethod(MakeMethod<&TDsnRecorder::HandleMessage>(&Rec));
  Activate();
  // With Handle true the handler claims the message, so the designer logs nothing further and the
  // button does not get the click.
  Rec.Handle = true;
  Mouse(Button, WM_LBUTTONDOWN, {3, 4});
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"HandleControlMessage"}));
  EXPECT_FALSE(Button->Saw(WM_LBUTTONDOWN)) << "handled counts as consumed";
  Rec.Log.clear();
  // With Handle false the handler still runs first, and the designer then goes on to its normal
  // mouse-down path.
  Rec.Handle = false;
  Mouse(Button, WM_LBUTTONDOWN, {3, 4});
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"HandleControlMessage", "MouseDown 0 28,40"}));
}

// A control that answers the design hit test keeps its left clicks; its
// right clicks still open the designer's menu.
TEST_F(DesignerMessagesTest, DesignHitTestLeavesLeftClicksToTheControl) {
  // The control is at (100,6) in the panel, so its point (3,4) is 20+100+3 = 123 and 30+6+4 = 40
  // on the form.
  auto* hit = Add<TDsnHitButton>(Panel, "HitButton", 100, 6, 75, 25);
  Activate();
  Mouse(hit, WM_MOUSEMOVE, {3, 4});
  Mouse(hit, WM_LBUTTONDOWN, {3, 4}, MK_LBUTTON);
  EXPECT_TRUE(hit->Saw(WM_LBUTTONDOWN));
  EXPECT_TRUE(hit->Saw(WM_MOUSEMOVE));
  EXPECT_TRUE(Rec.Log.empty());

  // This queues a reply for the popup menu that the right click opens; ModalSeam records that
  // popup as one PopupMenu entry.
  ModalSeam::QueueMenuItem("");
  Mouse(hit, WM_RBUTTONDOWN, {3, 4}, MK_RBUTTON);
  EXPECT_FALSE(hit->Saw(WM_RBUTTONDOWN));
  // Right button code 1, in form coordinates.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 1 123,40"}));
  ASSERT_EQ(ModalSeam::Log().size(), 1u);
  EXPECT_EQ(ModalSeam::Log()[0].Kind, "PopupMenu");
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{hit}))
      << "the right click selects first";
}

TEST_F(DesignerMessagesTest, WithABusyCursorOnlyRightClicksAreConsumed) {
  Activate();
  // With the hourglass cursor the left click goes to the button, but the right click is still
  // taken by the designer.
  Screen->SetCursor(crHourGlass);
  Mouse(Button, WM_LBUTTONDOWN, {3, 4});
  ModalSeam::QueueMenuItem("");
  Mouse(Button, WM_RBUTTONDOWN, {3, 4});
  // The cursor is restored before the checks so later tests start with the default cursor.
  Screen->SetCursor(crDefault);
  EXPECT_TRUE(Button->Saw(WM_LBUTTONDOWN));
  EXPECT_FALSE(Button->Saw(WM_RBUTTONDOWN));
}

TEST_F(DesignerMessagesTest, ControlsOutsideTheContainerKeepTheirMouse) {
  auto* outside = Add<TDsnButton>(Form, "Outside", 250, 30, 75, 25);
  outside->SetDesigning(true);  // designed, but not part of the design
  // The target is the panel, not the form, so only the panel's children belong to the design.
  Designer->SetTarget(Panel);
  Designer->SetActive(true);
  Mouse(outside, WM_LBUTTONDOWN, {1, 1});
  Mouse(Button, WM_LBUTTONDOWN, {1, 1});
  EXPECT_TRUE(outside->Saw(WM_LBUTTONDOWN));
  EXPECT_FALSE(Button->Saw(WM_LBUTTONDOWN));
  // The button's (1,1) plus its (5,6) inside the panel gives 6,7; the panel's own offset is not
  // added.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 0 6,7"}))
      << "relative to the target control";
}

// One frame-click case. Hit is the hit-test code sent as WPARAM, OnForm sends the message to the
// form instead of the panel, and Consumed says whether the designer logs a mouse down.
struct NonClientCase {
  const char* Name;
  Integer Hit;
  bool OnForm;
  bool Consumed;
};

class NonClientMouse : public DesignerMessagesTest,
                       public ::testing::WithParamInterface<NonClientCase> {};

// Frame clicks of designed controls count as client clicks, except on
// scroll bars, forms and the container.
TEST_P(NonClientMouse, IsTranslatedOrLeftAlone) {
  const NonClientCase& c = GetParam();
  Activate();
  TControl* target = c.OnForm ? static_cast<TControl*>(Form) : Panel;
  // The click point is always the panel's client (10,12), sent in screen coordinates as non-client
  // messages carry it; translated, it is 20+10, 30+12 = 30,42.
  TPoint screen = Panel->ClientToScreen({10, 12});
  target->Perform(WM_NCLBUTTONDOWN, static_cast<WPARAM>(c.Hit), PointToLParam(screen));
  if (c.Consumed)
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 0 30,42"}));
  else
    EXPECT_TRUE(Rec.Log.empty());
}

// Border and caption clicks on the panel are translated. Scroll-bar clicks on the panel, and a
// border click on the form itself, are left alone.
INSTANTIATE_TEST_SUITE_P(Cases, NonClientMouse,
                         ::testing::Values(NonClientCase{"Border", HTBORDER, false, true},
                                           NonClientCase{"Caption", HTCAPTION, false, true},
                                           NonClientCase{"VScroll", HTVSCROLL, false, false},
                                           NonClientCase{"HScroll", HTHSCROLL, false, false},
                                           NonClientCase{"Form", HTBORDER, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// CloseDisactive selects whether closing the form deactivates the designer or only hides the form
// and fires OnFormClosed.
struct CloseCase {
  const char* Name;
  bool CloseDisactive;
};

class ClosingTheForm : public DesignerMessagesTest,
                       public ::testing::WithParamInterface<CloseCase> {};

// Either way the form ends up hidden; the two cases differ in the designer's state and in the
// event.
TEST_P(ClosingTheForm, HidesOrDeactivates) {
  Designer->OnFormClosed.SetMethod(MakeMethod<&TDsnRecorder::FormClosed>(&Rec));
  Designer->SetCloseDisactive(GetParam().CloseDisactive);
  Activate();
  Form->Perform(WM_CLOSE, 0, 0);
  EXPECT_FALSE(Form->Visible());
  if (GetParam().CloseDisactive) {
    EXPECT_FALSE(Designer->Active());
    EXPECT_TRUE(Rec.Log.empty());
  } else {
    EXPECT_TRUE(Designer->Active());
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"FormClosed"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingTheForm,
                         ::testing::Values(CloseCase{"Hide", false}, CloseCase{"Deactivate", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesignerMessagesTest, ActivatingAFormMakesItsDesignerCurrent) {
  Activate();
  // A second form and designer, both unowned locals; activating the second makes it current, which
  // the ASSERT checks before the switches below.
  TDsnForm other(nullptr);
  TzFormDesigner second(nullptr);
  second.SetTarget(&other);
  second.SetActive(true);
  ASSERT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(&second));
  // WM_ACTIVATE on a designed form, CM_ACTIVATE on another, and a direct ActivateDesigner call
  // each make that form's designer current.
  Form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Designer));
  other.Perform(CM_ACTIVATE, 0, 0);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(&second));
  Designer->ActivateDesigner();
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Designer));
  second.SetActive(false);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Designer))
      << "deactivating another designer leaves the current one";
}

TEST_F(DesignerMessagesTest, PlatformNotificationsOfDesignedControls) {
  Activate();
  // Both platform notifications are swallowed. The hit test answers 1 on the button's behalf, so
  // the designer owns the point.
  Button->Perform(CM_FOCUSCHANGED, 0, 0);
  EXPECT_FALSE(Button->Saw(CM_FOCUSCHANGED));
  EXPECT_EQ(Button->Perform(CM_HITTEST, 0, PointToLParam({1, 1})), 1);
  EXPECT_FALSE(Button->Saw(CM_HITTEST));
}

TEST_F(DesignerMessagesTest, TheContainerAnswersItsOwnHitTest) {
  // The container's hit test reaches the container itself; only its children's hit tests are
  // answered by the designer.
  Designer->SetTarget(Panel);
  Designer->SetActive(true);
  Panel->Perform(CM_HITTEST, 0, PointToLParam({1, 1}));
  EXPECT_TRUE(Panel->Saw(CM_HITTEST));
  Button->Perform(CM_HITTEST, 0, PointToLParam({1, 1}));
  EXPECT_FALSE(Button->Saw(CM_HITTEST));
}

TEST_F(DesignerMessagesTest, ControlDragsAskTheDesigner) {
  Designer->OnDragOver.SetMethod(MakeMethod<&TDsnRecorder::DragOver>(&Rec));
  Designer->OnDragDrop.SetMethod(MakeMethod<&TDsnRecorder::DragDrop>(&Rec));
  Activate();
  // Only a TDragControlObject source is routed to the designer's drag events.
  TDragControlObject source(Button);
  TDragRec rec;
  // Panel client (50,60) in screen coordinates; the designer reports it as 20+50, 30+60 = 70,90 in
  // form coordinates.
  rec.Pos = Panel->ClientToScreen({50, 60});
  rec.Source = &source;
  // The recorder's answer becomes Perform's result: 1 when it accepts the move, 0 when it refuses
  // the enter.
  Rec.Answer = true;
  EXPECT_EQ(Panel->Perform(CM_DRAG, dmDragMove, PtrToLParam(&rec)), 1);
  Rec.Answer = false;
  EXPECT_EQ(Panel->Perform(CM_DRAG, dmDragEnter, PtrToLParam(&rec)), 0);
  Panel->Perform(CM_DRAG, dmDragDrop, PtrToLParam(&rec));
  // Both DragOver lines show false as the value handed in, whatever the previous answer was.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"DragOver 70,90 preset false",
                                               "DragOver 70,90 preset false", "DragDrop 70,90"}));
  EXPECT_FALSE(Panel->Saw(CM_DRAG));

  // Other drag objects are the control's business.
  TDragObject plain;
  // With a plain TDragObject as the source, the same message reaches the panel.
  rec.Source = &plain;
  Panel->Perform(CM_DRAG, dmDragMove, PtrToLParam(&rec));
  EXPECT_TRUE(Panel->Saw(CM_DRAG));
}

// In a right-to-left parent a control's X counts from the right edge.
TEST_F(DesignerMessagesTest, MirroredControlsCountFromTheRight) {
  Panel->SetBiDiMode(bdRightToLeft);
  ASSERT_TRUE(Panel->IsMirroredCoords());
  Activate();
  // Only X is mirrored: Y is still 30 + 4 = 34.
  Mouse(Panel, WM_LBUTTONDOWN, {3, 4});
  // The panel spans 20..220 of the form; its client X 3 is 3 pixels left of its right edge.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"MouseDown 0 217,34"}));
}

TEST_F(DesignerMessagesTest, PaintingDrawsTheGridAndOffersEveryControl) {
  Designer->OnDrawControl.SetMethod(MakeMethod<&TDsnRecorder::DrawControl>(&Rec));
  // A white form color makes every pixel that is not a grid dot read clWhite.
  Form->SetColor(clWhite);
  Activate();
  // PaintTo includes the frame, so client-area pixels are offset by the non-client insets.
  TRect ins = Form->NonClientInsets();
  TBitmap image(Form->Width(), Form->Height());
  Form->PaintTo(image.Canvas(), 0, 0);
  // Grid dots every 4 pixels of the client area, outside the panel.
  EXPECT_EQ(image.Pixel(ins.Left + 4, ins.Top + 8), clBlack);
  EXPECT_EQ(image.Pixel(ins.Left + 5, ins.Top + 8), clWhite);
  EXPECT_EQ(image.Pixel(ins.Left + 8, ins.Top + 12), clBlack);
  bool panelDrawn = false;
  // The log may hold other DrawControl lines, so the loop only looks for the panel's.
  for (const auto& l : Rec.Log)
    if (l == "DrawControl Panel1") panelDrawn = true;
  EXPECT_TRUE(panelDrawn);

  Designer->SetDisplayGrid(false);
  TBitmap plain(Form->Width(), Form->Height());
  Form->PaintTo(plain.Canvas(), 0, 0);
  EXPECT_EQ(plain.Pixel(ins.Left + 4, ins.Top + 8), clWhite);
}

TEST_F(DesignerMessagesTest, AMovedFrameTakesItsOwnerFormAlong) {
  // The frame has no parent form; the designer supplies OwnerForm to host it, and that form is
  // shown here.
  auto* frame = new TDsnFrame(nullptr);
  frame->SetName("Frame1");
  frame->SetBounds(0, 0, 200, 100);
  Designer->SetTarget(frame);
  Designer->SetActive(true);
  TCustomForm* owner = Designer->OwnerForm();
  owner->Show();
  TestInput::Flush();
  // The frame is resized and then told so, which should make the owner's client area follow to 260
  // by 140.
  frame->SetBounds(0, 0, 260, 140);
  TRect r = frame->BoundsRect();
  frame->Perform(WM_WINDOWPOSCHANGED, 0, PtrToLParam(&r));
  // The owner's size is checked only after pending messages are processed.
  Application->ProcessMessages();
  EXPECT_EQ(owner->ClientWidth(), 260);
  EXPECT_EQ(owner->ClientHeight(), 140);
  // The frame has no owner, so the test deactivates the designer and then deletes the frame
  // itself.
  Designer->SetActive(false);
  delete frame;
}

class HoverHints : public DesignerMessagesTest {
 protected:
  // Hover also moves the system cursor, because the hint tick checks where the cursor really is
  // (see ACursorThatLeftTheControlShowsNothing).
  void Hover(TControl* control, TPoint p) {
    TPoint screen = control->ClientToScreen(p);
    SetCursorPos(screen.X, screen.Y);
    Mouse(control, WM_MOUSEMOVE, p);
  }
  String HintText() const { return Designer->HintWindow()->Caption(); }
};

TEST_F(HoverHints, ShowAfterAPauseAndHideAfterFiveSeconds) {
  Activate();
  // The timer's Tag records the phase. At 0 it waits 500 ms before showing the hint; at 1 it waits
  // 5000 ms before hiding it.
  TTimer* timer = Designer->HintTimer();
  EXPECT_FALSE(timer->Enabled());
  Hover(Button, {5, 5});
  EXPECT_EQ(Designer->HoveredControl(), Button);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 500u);
  EXPECT_EQ(timer->Tag(), 0);

  // The test calls the tick directly instead of waiting for the timer.
  Designer->HintTimerTick();
  EXPECT_TRUE(Designer->HintShowing());
  EXPECT_EQ(timer->Interval(), 5000u);
  EXPECT_EQ(timer->Tag(), 1);
  EXPECT_TRUE(timer->Enabled());
  // The origin (5,6) is the button's position inside its parent panel, not on the form.
  EXPECT_EQ(HintText(), "Button1: TDsnButton\nOrigin: (5, 6);  Size: (75, 25)");
  THintWindow* hint = Designer->HintWindow();
  TPoint cursor = Button->ClientToScreen({5, 5});
  // The hint is placed 16 pixels below the cursor and centered horizontally on it.
  EXPECT_EQ(hint->Top(), cursor.Y + 16);
  EXPECT_EQ(hint->Left(), cursor.X - hint->Width() / 2);
  // The width is bounded to 200 plus 6.
  EXPECT_LE(hint->Width(), 200 + 6);

  // The second tick hides the hint and returns the timer to its idle state: disabled, 500 ms, Tag
  // 0.
  Designer->HintTimerTick();
  EXPECT_FALSE(Designer->HintShowing());
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Tag(), 0);
  EXPECT_EQ(timer->Interval(), 500u);
}

TEST_F(HoverHints, AMouseDownHidesTheHint) {
  Activate();
  Hover(Button, {5, 5});
  Designer->HintTimerTick();
  ASSERT_TRUE(Designer->HintShowing());
  // A mouse down both hides the hint and stops the timer, so no later tick reopens it.
  Mouse(Button, WM_LBUTTONDOWN, {5, 5});
  EXPECT_FALSE(Designer->HintShowing());
  EXPECT_FALSE(Designer->HintTimer()->Enabled());
}

TEST_F(HoverHints, ACursorThatLeftTheControlShowsNothing) {
  Activate();
  Hover(Button, {5, 5});
  // The cursor leaves the button before the tick, so the tick finds nothing under it to describe.
  SetCursorPos(0, 0);
  Designer->HintTimerTick();
  EXPECT_FALSE(Designer->HintShowing());
}

TEST_F(HoverHints, TheHostMayChangeOrSuppressTheText) {
  Designer->OnGetComponentHint.SetMethod(MakeMethod<&TDsnRecorder::Hint>(&Rec));
  Activate();
  // A false answer from the host suppresses the hint entirely.
  Rec.Answer = false;
  Hover(Button, {5, 5});
  Designer->HintTimerTick();
  EXPECT_FALSE(Designer->HintShowing());
  // The first entry is the hover's own mouse move; the second is the default text offered to the
  // host.
  ASSERT_EQ(Rec.Log.size(), 2u);
  EXPECT_EQ(Rec.Log[1], "Hint Button1: TDsnButton\nOrigin: (5, 6);  Size: (75, 25)");
}

TEST_F(HoverHints, NoHintsWhenSwitchedOff) {
  Designer->SetShowHints(false);
  Activate();
  Hover(Button, {5, 5});
  // With hints off, hovering does not even arm the timer.
  EXPECT_FALSE(Designer->HintTimer()->Enabled());
  Designer->SetShowHints(true);
  // (150,100) lies in the panel but outside the button at (5,6) to (80,31), so the panel is the
  // control that gets hovered.
  Hover(Panel, {150, 100});
  EXPECT_TRUE(Designer->HintTimer()->Enabled());
  EXPECT_EQ(Designer->HoveredControl(), Panel);
}

}  // namespace
