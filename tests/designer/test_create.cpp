// Inserting components: placement, refusals, z-order over icons, drops from
// a palette through the drag messages, and deleting the selection.
#include <algorithm>

#include "DesignerFixture.h"
#include "designer/ComponentIcons.h"
#include "platform/rtl/Collection.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// A drag source that is a palette (it implements the palette interface).
class TFakePalette : public TCustomControl, public IPaletteNotify {
  // The palette's only role is its dynamic type: a drag whose source implements IPaletteNotify is
  // one the designer accepts.
  DECLARE_CLASS(TFakePalette, TCustomControl)
 public:
  explicit TFakePalette(TComponent* owner) : TCustomControl(owner) {}
  // Empty overrides that satisfy the interface; the tests never need the palette to react.
  void ArmedClassChanged() override {}
  void RegistryChanged() override {}
};

}  // namespace

#include "platform/rtl/ClassBuilder.h"
// Registered with no published members; it only needs class information.
IMPLEMENT_CLASS(TFakePalette) {}

namespace {

// Deletion filter that refuses one chosen component; with Refuse null it accepts everything.
struct TOnly : TObject {
  TComponent* Refuse = nullptr;
  void CanDelete(TObject*, TComponent* c, bool& accept) { accept = c != Refuse; }
};

// Returns the child's position in the parent's control list, or -1 when it is not a direct child;
// the z-order test compares these positions.
Integer ChildIndex(TWinControl* parent, TControl* child) {
  for (Integer i = 0; i < parent->ControlCount(); ++i)
    if (parent->Controls(i) == child) return i;
  return -1;
}

TEST_F(DesignerTest, PlacementOfInsertedControls) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 40, 40, 200, 150);
  auto* inner = Add<TDsnButton>(panel, "Inner", 10, 10, 60, 20);
  Activate();

  struct Case {
    const char* What;
    TWinControl* Parent;
    TComponent* Selected;
    TRect Args;  // left, top, width, height as a rectangle
    TWinControl* ExpectedParent;
    TRect ExpectedBounds;
  };
  // An unparented button reports the class's default size, which the zero-size cases expect.
  TDsnButton probe(nullptr);  // the class's default size
  Integer w = probe.Width(), h = probe.Height();
  Integer fw = Form->Width(), fh = Form->Height();
  // The parent-less cases centre the control in the chosen parent: with a default size of 75 by
  // 25, the panel case gives left (200-75)/2 = 62 and top (150-25)/2 = 62.
  const Case cases[] = {
      {"given rectangle", panel, nullptr, Bounds(5, 6, 70, 30), panel, Bounds(5, 6, 70, 30)},
      {"default size", panel, nullptr, Bounds(5, 6, 0, 0), panel, Bounds(5, 6, w, h)},
      {"into a non-accepting control", inner, nullptr, Bounds(3, 4, 0, 0), panel,
       Bounds(3, 4, w, h)},
      {"no parent, panel selected", nullptr, panel, TRect(), panel,
       Bounds((200 - w) / 2, (150 - h) / 2, w, h)},
      {"no parent, button in panel selected", nullptr, inner, TRect(), panel,
       Bounds((200 - w) / 2, (150 - h) / 2, w, h)},
      {"no parent, nothing selected", nullptr, nullptr, TRect(), Form,
       Bounds((fw - w) / 2, (fh - h) / 2, w, h)},
  };
  for (const Case& c : cases) {
    // The selection is set before each insert because the parent-less cases take their parent from
    // it.
    if (c.Selected)
      Designer->SelectSingle(c.Selected);
    else
      Designer->EmptySelection();
    // A zero width and height, as in Bounds(5, 6, 0, 0), asks for the class's default size.
    TComponent* made =
        Designer->InsertNewComponent(TDsnButton::StaticClass(), c.Parent, c.Args.Left, c.Args.Top,
                                     c.Args.Width(), c.Args.Height());
    auto* control = dynamic_cast<TControl*>(made);
    ASSERT_NE(control, nullptr) << c.What;
    EXPECT_EQ(control->Owner(), Form) << c.What;
    EXPECT_EQ(control->Parent(), c.ExpectedParent) << c.What;
    EXPECT_EQ(control->BoundsRect(), c.ExpectedBounds) << c.What;
    EXPECT_TRUE(control->IsDesigning()) << c.What;
  }
}

TEST_F(DesignerTest, InsertionNotifiesOnceAndRecordsAnUndoStep) {
  Activate();
  Listen();
  // Taken before the insert so that exactly one new undo step can be checked.
  Integer undo = Designer->UndoCount();
  // Cleared so that only the notifications from this insert are counted.
  Listener.Log.clear();
  TComponent* made = Designer->InsertNewComponent(TDsnPanel::StaticClass(), Form, 10, 10, 0, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Listener.Count("ItemInserted"), 1);
  EXPECT_EQ(Listener.Count("ItemsModified"), 1);
  EXPECT_EQ(Designer->UndoCount(), undo + 1);
  EXPECT_TRUE(Designer->IsModified());
}

TEST_F(DesignerTest, RefusedInsertionsLeaveNothingBehind) {
  Activate();
  Integer before = Form->ComponentCount();
  // Read-only mode must refuse the insert without creating anything.
  Designer->SetReadOnly(true);
  EXPECT_EQ(Designer->InsertNewComponent(TDsnButton::StaticClass(), Form, 1, 1, 0, 0), nullptr);
  EXPECT_EQ(Form->ComponentCount(), before) << "read-only";
  Designer->SetReadOnly(false);

  // With AnswerSet true and Answer false, the OnCanInsert handler turns accept to false.
  Rec.AnswerSet = true;
  Rec.Answer = false;
  Designer->OnCanInsert.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  EXPECT_EQ(Designer->InsertNewComponent(TDsnTimer::StaticClass(), nullptr, 1, 1, 0, 0), nullptr);
  EXPECT_EQ(Form->ComponentCount(), before) << "OnCanInsert said no";
  ASSERT_EQ(Rec.Presets.size(), 1u);
  // The handler is consulted once, and it receives accept already set to true.
  EXPECT_TRUE(Rec.Presets[0]) << "Accept arrives preset";
  EXPECT_TRUE(Designer->Selection().empty());
}

TEST_F(DesignerTest, NonVisualComponentsTakeTheirPositionAsDesignInfo) {
  Activate();
  TComponent* timer = Designer->InsertNewComponent(TDsnTimer::StaticClass(), Form, 70, 90, 0, 0);
  ASSERT_NE(timer, nullptr);
  // Top goes into the high 16 bits and left into the low ones: 90 * 65536 + 70 = 5898310.
  EXPECT_EQ(timer->DesignInfo(), (90 << 16) | 70);
  TControl* icon = Designer->FindIcon(timer);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Left(), 70);
  EXPECT_EQ(icon->Top(), 90);
}

TEST_F(DesignerTest, AWindowedControlInsertedOverIconsStaysBelowThem) {
  Activate();
  TComponent* timer = Designer->InsertNewComponent(TDsnTimer::StaticClass(), Form, 20, 20, 0, 0);
  // Captions are switched on after the timer exists, so the icon now has a caption control to
  // check.
  Designer->SetShowCaptions(true);
  TControl* icon = Designer->FindIcon(timer);
  ASSERT_NE(icon, nullptr);
  auto* panel = dynamic_cast<TControl*>(
      Designer->InsertNewComponent(TDsnPanel::StaticClass(), Form, 0, 0, 100, 100));
  ASSERT_NE(panel, nullptr);
  auto* caption = static_cast<TComponentIcon*>(icon)->Caption();
  ASSERT_NE(caption, nullptr);
  // A later position in the form's control list counts here as higher in z-order, so the icon and
  // its caption must follow the panel.
  EXPECT_GT(ChildIndex(Form, icon), ChildIndex(Form, panel));
  EXPECT_GT(ChildIndex(Form, caption), ChildIndex(Form, panel));
}

// Component icons take no place in the tab order: controls inserted
// between non-visual components are numbered 0, 1, 2 as a saved file has them.
TEST_F(DesignerTest, ComponentIconsTakeNoTabOrderPlace) {
  Activate();
  std::vector<TWinControl*> panels;
  for (Integer i = 0; i < 3; ++i) {
    // Each timer's icon is placed between panel inserts, yet the panels must still be numbered 0,
    // 1, 2.
    Designer->InsertNewComponent(TDsnTimer::StaticClass(), Form, 200, 20 + 40 * i, 0, 0);
    panels.push_back(dynamic_cast<TWinControl*>(
        Designer->InsertNewComponent(TDsnPanel::StaticClass(), Form, 0, 30 * i, 50, 20)));
    ASSERT_NE(panels.back(), nullptr);
  }
  for (Integer i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->TabOrder(), i);
}

TEST_F(DesignerTest, DroppingFromAPaletteInsertsTheArmedClass) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 40, 40, 200, 150);
  auto* inner = Add<TDsnButton>(panel, "Inner", 10, 10, 60, 20);
  Form->Show();
  Activate();
  TFakePalette palette(nullptr);
  // The palette is the drag source; the armed class, not the source, decides what gets created.
  TDragControlObject drag(&palette);
  TDragRec rec;
  rec.Source = &drag;

  // Nothing armed: the drag is not accepted.
  rec.Pos = inner->ClientToScreen({5, 5});
  // A result of 0 means the drag is refused: the source is a palette, but no class is armed.
  EXPECT_EQ(inner->Perform(CM_DRAG, dmDragMove, PtrToLParam(&rec)), 0);

  DesignerManager()->SetArmedClass(TDsnButton::StaticClass());
  EXPECT_EQ(inner->Perform(CM_DRAG, dmDragMove, PtrToLParam(&rec)), 1);
  // A drag whose source is not a palette is refused.
  TDragControlObject other(inner);
  // A copy of the accepted drag in which only the source differs.
  TDragRec otherRec = rec;
  otherRec.Source = &other;
  EXPECT_EQ(inner->Perform(CM_DRAG, dmDragMove, PtrToLParam(&otherRec)), 0);

  // Dropped on the button inside the panel: the panel takes it at the drop
  // point in its own coordinates, unsnapped, with the default size.
  rec.Pos = panel->ClientToScreen({17, 13});
  inner->Perform(CM_DRAG, dmDragDrop, PtrToLParam(&rec));
  // The test expects the new control to be found as "DsnButton1".
  auto* made = dynamic_cast<TControl*>(Form->FindComponent("DsnButton1"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), panel);
  EXPECT_EQ(made->Left(), 17);
  EXPECT_EQ(made->Top(), 13);
  ASSERT_EQ(Designer->Selection().size(), 1u);
  EXPECT_EQ(Designer->Selection()[0], made);
  EXPECT_EQ(DesignerManager()->ArmedClass(), nullptr) << "not sticky: disarmed";

  // Sticky: stays armed after the drop.
  DesignerManager()->SetArmedClass(TDsnTimer::StaticClass());
  // Sticky mode keeps the class armed after a drop.
  DesignerManager()->SetSticky(true);
  rec.Pos = Form->ClientToScreen({300, 200});
  Form->Perform(CM_DRAG, dmDragDrop, PtrToLParam(&rec));
  TComponent* timer = Form->FindComponent("DsnTimer1");
  ASSERT_NE(timer, nullptr);
  // A non-visual component keeps the drop point as its design position, with no snapping.
  EXPECT_EQ(TComponentIcon::DesignPos(timer), (TPoint{300, 200}));
  EXPECT_EQ(DesignerManager()->ArmedClass(), TDsnTimer::StaticClass());
  // Reset here because TearDown clears the armed class but not sticky mode.
  DesignerManager()->SetSticky(false);
}

TEST_F(DesignerTest, DeletingAPanelWithItsChildFreesEachOnce) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 40, 40, 200, 150);
  auto* child = Add<TDsnButton>(panel, "Child", 10, 10, 60, 20);
  Add<TDsnButton>(Form, "Keep", 260, 10, 60, 20);
  Activate();
  Listen();
  // The child is selected together with its parent, and exactly two ItemDeleted notifications must
  // follow.
  TDesignerSelections both;
  both.Add(panel);
  both.Add(child);
  Designer->ReplaceSelection(both);
  Listener.Log.clear();
  Integer undo = Designer->UndoCount();
  Designer->DeleteSelected();
  EXPECT_EQ(Form->FindComponent("Panel1"), nullptr);
  EXPECT_EQ(Form->FindComponent("Child"), nullptr);
  EXPECT_NE(Form->FindComponent("Keep"), nullptr);
  EXPECT_EQ(Listener.Count("ItemDeleted"), 2);
  EXPECT_TRUE(Designer->Selection().empty());
  EXPECT_EQ(Designer->UndoCount(), undo + 1);
  EXPECT_TRUE(Designer->IsModified());
}

TEST_F(DesignerTest, ARefusedDeletionKeepsThatComponentOnly) {
  auto* a = Add<TDsnButton>(Form, "A", 10, 10, 60, 20);
  auto* b = Add<TDsnButton>(Form, "B", 10, 40, 60, 20);
  Activate();
  TOnly only;
  only.Refuse = b;
  // Only b is refused, so a must still be deleted.
  Designer->OnCanDelete.SetMethod(MakeMethod<&TOnly::CanDelete>(&only));
  TDesignerSelections both;
  both.Add(a);
  both.Add(b);
  Designer->ReplaceSelection(both);
  Designer->DeleteSelected();
  EXPECT_EQ(Form->FindComponent("A"), nullptr);
  // b survives, yet the selection is emptied anyway.
  EXPECT_EQ(Form->FindComponent("B"), b);
  EXPECT_TRUE(Designer->Selection().empty());
}

TEST_F(DesignerTest, DeletingASelectedIconFreesItsComponent) {
  // Created directly rather than through the designer; activation must still give it an icon.
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  Activate();
  Designer->SelectSingle(timer);
  ASSERT_EQ(Designer->Selection().size(), 1u);
  // Selecting the non-visual component selects its icon in its place.
  EXPECT_EQ(Designer->Selection()[0], Designer->FindIcon(timer));
  Designer->DeleteSelected();
  EXPECT_EQ(Form->FindComponent("Timer1"), nullptr);
  // After the delete, no icon may remain among the designer's components.
  for (TComponent* c : Designer->ComponentList())
    EXPECT_EQ(dynamic_cast<TComponentIcon*>(c), nullptr);
}

}  // namespace

namespace {

TEST_F(DesignerTest, AClickWithAnArmedClassInsertsAtTheSnappedPointWithTheDefaultSize) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 40, 40, 200, 150);
  Form->Show();
  Activate();
  Listen();
  TDsnButton probe(nullptr);
  struct Case {
    TControl* Target;
    TPoint Click;  // client coordinates of Target
    TWinControl* Parent;
  };
  // Clicks are in the target's client coordinates; with a grid step of 8, a click at 17,18 would
  // give 16,16 and one at 102,201 would give 96,200.
  const Case cases[] = {{Form, {17, 18}, Form}, {panel, {31, 9}, panel}, {Form, {102, 201}, Form}};
  Integer n = 0;
  for (const Case& c : cases) {
    DesignerManager()->SetArmedClass(TDsnButton::StaticClass());
    Listener.Log.clear();
    Mouse(c.Target, WM_LBUTTONDOWN, c.Click, MK_LBUTTON);
    Mouse(c.Target, WM_LBUTTONUP, c.Click, 0);
    // The counter makes the expected names DsnButton1, DsnButton2 and DsnButton3, one per case.
    auto* made = dynamic_cast<TControl*>(Form->FindComponent("DsnButton" + std::to_string(++n)));
    ASSERT_NE(made, nullptr) << c.Click.X << "," << c.Click.Y;
    EXPECT_EQ(made->Parent(), c.Parent);
    EXPECT_EQ(made->Width(), probe.Width());
    EXPECT_EQ(made->Height(), probe.Height());
    // Snapped down to the grid (the panel's origin 40 lies on it too).
    for (auto [got, clicked] :
         {std::pair{made->Left(), c.Click.X}, std::pair{made->Top(), c.Click.Y}}) {
      // Each coordinate must be a multiple of the step and lie less than one step at or below the
      // click.
      EXPECT_EQ(got % Designer->GridStepX(), 0) << got;
      EXPECT_GE(clicked - got, 0) << got << " for " << clicked;
      EXPECT_LT(clicked - got, Designer->GridStepX()) << got << " for " << clicked;
    }
    ASSERT_EQ(Designer->Selection().size(), 1u);
    EXPECT_EQ(Designer->Selection()[0], made);
    // Not sticky, so each click disarms the class and the loop re-arms it for the next case.
    EXPECT_EQ(DesignerManager()->ArmedClass(), nullptr);
    EXPECT_EQ(Listener.Count("ItemsModified"), 1);
  }
}

// A new user's first steps, with input entering at the form's window as the
// window system's does: a click with an armed class inserts a control under
// the mouse, and the very first drag of it moves it. A drag image stands in
// for the pressed control (which is hidden meanwhile), so its moves and
// release must still reach the designer (native and drawn controls alike).
TEST_F(DesignerTest, TheFirstDragOfAControlInsertedByAClickMovesIt) {
  Form->Show();
  // Drops any input still pending from showing the form, so that it cannot reach the designer.
  TestInput::Flush();
  Activate();
  struct Case {
    TClass Class;
    bool BDSStyle;
  };
  // The same native button runs once with drag images and once with outlines; the panel checks a
  // second class.
  const Case cases[] = {{TButton::StaticClass(), true},
                        {TPanel::StaticClass(), true},
                        {TButton::StaticClass(), false}};
  // Each case clicks 80 pixels lower (at 16, 96 and 176), so the new control does not land on an
  // earlier one.
  Integer top = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class->ClassName + (c.BDSStyle ? " with drag images" : " with outlines"));
    Designer->SetBDSStyle(c.BDSStyle);
    DesignerManager()->SetArmedClass(c.Class);
    TestInput::WindowMouseDown(Form, mbLeft, {24, top});
    TestInput::WindowMouseUp(Form, mbLeft, {24, top});
    ASSERT_EQ(Designer->Selection().size(), 1u);
    auto* made = dynamic_cast<TControl*>(Designer->Selection()[0]);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->BoundsRect().TopLeft(), (TPoint{24, top}));
    // Grabs the control at 10,5 inside its own bounds.
    TPoint grip{made->Left() + 10, made->Top() + 5};
    TestInput::WindowMouseDown(Form, mbLeft, grip);
    // Four moves of 16,8 add up to the release offset of 64,32.
    for (Integer step = 1; step <= 4; ++step)
      TestInput::WindowMouseMove(Form, {grip.X + 16 * step, grip.Y + 8 * step});
    TestInput::WindowMouseUp(Form, mbLeft, {grip.X + 64, grip.Y + 32});
    EXPECT_FALSE(Designer->Dragging());
    // The whole drag offset is applied: in the first case the control moves from 24,16 to 88,48.
    EXPECT_EQ(made->BoundsRect().TopLeft(), (TPoint{24 + 64, top + 32}));
    auto* windowed = dynamic_cast<TWinControl*>(made);
    ASSERT_TRUE(windowed && windowed->HandleAllocated());
    // The control hidden while its drag image stood in for it must be visible again after the
    // drop.
    EXPECT_TRUE(IsWindowVisible(windowed->WindowHandle())) << "shown again after its drag image";
    top += 80;
  }
}
}  // namespace

namespace {

// Records how many items the collection still held when the removal was announced.
struct TItemWatch : TObject {
  // Must be set before any notification arrives, because Notification reads its count.
  TCollection* Collection = nullptr;
  std::vector<Integer> CountsAtRemoval;
  void Notification(TObject*, TPersistent*, TOperation op) {
    // Records the size at the moment of removal; removes that come later still count the item.
    if (op == opRemove) CountsAtRemoval.push_back(Collection->Count());
  }
};

TEST_F(DesignerTest, DeletingASelectedCollectionItemAnnouncesItFirst) {
  Activate();
  // The collection holds plain TCollectionItem items; only the second one is selected.
  TCollection items(TCollectionItem::StaticClass());
  items.Add();
  TCollectionItem* second = items.Add();
  TItemWatch watch;
  watch.Collection = &items;
  Designer->OnNotification.SetMethod(MakeMethod<&TItemWatch::Notification>(&watch));
  TDesignerSelections list;
  list.Add(second);
  Designer->ReplaceSelection(list);
  // A collection item goes to the secondary selection, not the component selection.
  ASSERT_EQ(Designer->SecondarySelection().size(), 1u);
  Designer->DeleteSelected();
  // {2} shows that the removal was announced while both items were still in the collection.
  EXPECT_EQ(watch.CountsAtRemoval, (std::vector<Integer>{2}))
      << "announced while still in the collection";
  EXPECT_EQ(items.Count(), 1);
  EXPECT_TRUE(Designer->SecondarySelection().empty());
}

}  // namespace
