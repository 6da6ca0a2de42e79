// What the tree shows of a designed root: controls under their parent,
// non-visual components under the root, a frame's components under the
// frame, collections with their items, captions and pictures.
#include "ObjTreeFixture.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Timers.h"

// Button2 is owned by Form but parented by Panel1, so it nests there. Timer1 is not a control and
// stands under the root after the controls.
TEST_F(ObjTreeTest, ControlsStandUnderTheirParentAndComponentsUnderTheRoot) {
  auto* panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
  Add<TButton>(panel, "Button2", 10, 10, 75, 25);
  Add<TButton>(Form, "Button1", 250, 10, 75, 25);
  auto* timer = new TTimer(Form);
  timer->SetName("Timer1");
  Activate();
  EXPECT_EQ(Outline(),
            "Form1\n"
            "  Panel1\n"
            "    Button2\n"
            "  Button1\n"
            "  Timer1\n");
  // Pictures by kind: form 9, container 8, windowed control 7, component 4.
  EXPECT_EQ(NodeByText("Form1")->ImageIndex(), 9);
  EXPECT_EQ(NodeByText("Panel1")->ImageIndex(), 8);
  // A button is a windowed control but not a container, so it gets 7 rather than 8.
  EXPECT_EQ(NodeByText("Button1")->ImageIndex(), 7);
  EXPECT_EQ(NodeByText("Timer1")->ImageIndex(), 4);
  // The selected picture equals the normal one.
  EXPECT_EQ(NodeByText("Timer1")->SelectedIndex(), 4);
}

TEST_F(ObjTreeTest, AFramesComponentsStandUnderTheFrame) {
  auto* frame = new TFrame(Form);
  frame->SetName("Frame1");
  frame->SetParent(Form);
  frame->SetBounds(10, 10, 200, 150);
  auto* inner = new TButton(frame);
  inner->SetName("InnerButton");
  inner->SetParent(frame);
  auto* innerTimer = new TTimer(frame);
  innerTimer->SetName("InnerTimer");
  Activate();
  // The button and timer are owned by the frame, not by Form, yet both show under Frame1.
  EXPECT_EQ(Outline(),
            "Form1\n"
            "  Frame1\n"
            "    InnerButton\n"
            "    InnerTimer\n");
  EXPECT_EQ(NodeByText("Frame1")->ImageIndex(), 8);
}

TEST_F(ObjTreeTest, AStatusBarsPanelsAreACollectionNodeWithItsItemsInIndexOrder) {
  auto* bar = Add<TStatusBar>(Form, "StatusBar1", 0, 270, 400, 20);
  // Each caption starts with the item's index. The empty second text falls back to the class name,
  // giving "1 - TStatusPanel".
  for (const char* text : {"Ready", "", "Line 1"}) bar->Panels()->Add()->SetText(text);
  Activate();
  EXPECT_EQ(Outline(),
            "Form1\n"
            "  StatusBar1\n"
            "    Panels\n"
            "      0 - Ready\n"
            "      1 - TStatusPanel\n"
            "      2 - Line 1\n");
  // The collection node gets picture 3 and its items picture 2.
  EXPECT_EQ(NodeByText("Panels")->ImageIndex(), 3);
  EXPECT_EQ(NodeByText("0 - Ready")->ImageIndex(), 2);
}

TEST_F(ObjTreeTest, AnUnnamedComponentIsCaptionedByItsIndexInItsOwner) {
  for (const char* name : {"Timer1", "Timer2", "Timer3", ""}) {
    auto* t = new TTimer(Form);
    t->SetName(name);
  }
  Activate();
  // The unnamed fourth timer is component 3 of Form, hence "<Components[3]>".
  EXPECT_EQ(Outline(), "Form1\n  Timer1\n  Timer2\n  Timer3\n  <Components[3]>\n");
}

TEST_F(ObjTreeTest, LongCaptionsAreCutAfter76Characters) {
  struct Case {
    std::size_t length;
    String shown;
  };
  // Up to 79 characters pass unchanged. From 80 on, the caption keeps 76 characters and gets "...
  // ", so 80 characters in give 80 out.
  const String a79(79, 'a');
  for (const Case& c :
       {Case{79, a79}, Case{80, String(76, 'a') + "... "}, Case{120, String(76, 'a') + "... "}})
    EXPECT_EQ(CutCaption(String(c.length, 'a')), c.shown) << c.length;
  auto* bar = Add<TStatusBar>(Form, "StatusBar1", 0, 270, 400, 20);
  bar->Panels()->Add()->SetText(String(90, 'x'));
  Activate();
  // "0 - " and 86 x: 90 characters, cut.
  EXPECT_NE(NodeByText("0 - " + String(72, 'x') + "... "), nullptr) << Outline();
}

TEST_F(ObjTreeTest, MovingAControlOnTheFormMovesItsNodeOnlyAtTheNextRefresh) {
  auto* panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
  auto* button = Add<TButton>(Form, "Button1", 250, 10, 75, 25);
  auto* other = Add<TButton>(Form, "Button2", 250, 60, 75, 25);
  Activate();
  TTreeNode* panelNode = NodeOf(panel);
  TTreeNode* otherNode = NodeOf(other);
  // Reparenting on the form does not itself change the tree; NotifyModified posts the refresh that
  // Settle runs.
  button->SetParent(panel);
  Designer->NotifyModified();
  Settle();
  EXPECT_EQ(Outline(), "Form1\n  Panel1\n    Button1\n  Button2\n");
  // The other nodes were kept, not made again.
  EXPECT_EQ(NodeOf(panel), panelNode);
  EXPECT_EQ(NodeOf(other), otherNode);
}

TEST_F(ObjTreeTest, InsertedAndDeletedComponentsFollowAfterThePostedRefresh) {
  auto* panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
  Add<TButton>(panel, "Button1", 10, 10, 75, 25);
  auto* box = Add<TPanel>(Form, "Panel2", 10, 150, 200, 100);
  auto* gone = Add<TButton>(box, "Button2", 10, 10, 75, 25);
  Add<TButton>(box, "Button3", 10, 50, 75, 25);
  Activate();
  // Both panels are expanded before the changes so the end can check that the rebuilds kept this.
  NodeOf(panel)->Expand(false);
  NodeOf(box)->Expand(false);
  TestInput::Flush();
  TComponent* added = Designer->InsertNewComponent(TButton::StaticClass(), panel, 100, 10, 0, 0);
  ASSERT_NE(added, nullptr);
  Designer->SelectSingle(added);
  Settle();
  // The designer chooses the new button's name, so the expected line is built from added->Name().
  EXPECT_EQ(Outline(), "Form1\n  Panel1\n    Button1\n    " + added->Name() +
                           "\n  Panel2\n    Button2\n    Button3\n");
  EXPECT_EQ(Tree->Selected(), NodeOf(added)) << "the new component's node is selected";
  Designer->SelectSingle(gone);
  Designer->DeleteSelected();
  Settle();
  // The deleted button's node is gone after the refresh.
  EXPECT_EQ(NodeByText("Button2"), nullptr);
  // The other nodes keep their expansion.
  EXPECT_TRUE(NodeOf(panel)->Expanded());
  EXPECT_TRUE(NodeOf(box)->Expanded());
}

TEST_F(ObjTreeTest, SwitchingDocumentsShowsTheOtherRootCollapsed) {
  auto* panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
  Add<TButton>(panel, "Button1", 10, 10, 75, 25);
  Activate();
  NodeOf(panel)->Expand(false);
  // form2 is passed as owner, so its panel and button do not join Form's components.
  auto* form2 = new TForm(nullptr);
  form2->SetName("Form2");
  form2->SetBounds(420, 120, 300, 200);
  auto* panel2 = Add<TPanel>(form2, "Panel9", 10, 10, 100, 100, form2);
  Add<TButton>(panel2, "Button9", 10, 10, 75, 25, form2);
  auto* designer2 = new TzFormDesigner(nullptr);
  designer2->SetTarget(form2);
  designer2->SetActive(true);
  Settle();
  // The main window makes a page's designer current when the page is chosen.
  DesignerManager()->SetCurrentDesigner(designer2);
  Settle();
  EXPECT_EQ(Tree->RootComponent(), form2);
  EXPECT_EQ(Outline(), "Form2\n  Panel9\n    Button9\n");
  // A root shown for the first time starts collapsed.
  EXPECT_FALSE(NodeOf(panel2)->Expanded());
  DesignerManager()->SetCurrentDesigner(Designer);
  Settle();
  EXPECT_EQ(Tree->RootComponent(), Form);
  EXPECT_FALSE(NodeOf(panel)->Expanded()) << "expansion lasts only for rebuilds of the same root";
  // The designer is deleted before the form it targets, as in TearDown.
  delete designer2;
  delete form2;
}

TEST_F(ObjTreeTest, WithoutADesignerTheTreeIsEmpty) {
  Host->Show();
  TestInput::Flush();
  // Before any designer is active, the tree has neither nodes nor a root sprig.
  EXPECT_EQ(Tree->Items()->Count(), 0);
  EXPECT_EQ(Tree->RootSprig(), nullptr);
  Activate();
  EXPECT_GT(Tree->Items()->Count(), 0);
  Designer->SetActive(false);
  // Deactivating empties the tree at once, without a Settle.
  EXPECT_EQ(Tree->Items()->Count(), 0);
}

namespace {
// Handler for OnCreateSprigNode, called with each node's caption. Clearing accept refuses the
// node, and changing text changes its caption.
struct TNodeFilter : TObject {
  String Refused;
  String Renamed;
  void Create(TObject*, TSprig* sprig, String& text, bool& accept) {
    if (text == Refused) accept = false;
    if (text == Renamed) text = "[" + text + "]";
  }
};
}  // namespace

TEST_F(ObjTreeTest, OnCreateSprigNodeChangesTextsAndRefusesNodes) {
  auto* panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
  Add<TButton>(panel, "Button1", 10, 10, 75, 25);
  Add<TButton>(Form, "Button2", 250, 10, 75, 25);
  TNodeFilter filter;
  // Refusing Panel1 also drops Button1 below it, leaving only the renamed Button2.
  filter.Refused = "Panel1";
  filter.Renamed = "Button2";
  Tree->OnCreateSprigNode.SetMethod(MakeMethod<&TNodeFilter::Create>(&filter));
  Activate();
  EXPECT_EQ(Outline(), "Form1\n  [Button2]\n") << "a refused sprig's subtree gets no nodes";
  // Refusing the root leaves the view empty.
  Designer->SetActive(false);
  filter.Refused = "Form1";
  // Targeting and activating again rebuilds the tree under the changed filter.
  Designer->SetTarget(Form);
  Designer->SetActive(true);
  Settle();
  EXPECT_EQ(Tree->Items()->Count(), 0);
}

TEST_F(ObjTreeTest, TheNearestRegisteredSprigClassWinsAndALaterRegistrationWinsATie) {
  // Match picks the registration nearest in the class's ancestry. TButton reaches TWinControl
  // first, TLabel reaches TControl, and TTimer reaches only TComponent. TCollection derives from
  // none of the three, so it gets nothing.
  TSprigTypeList list;
  list.Add(TComponent::StaticClass(), TComponentSprig::SprigClass(), "A");
  list.Add(TControl::StaticClass(), TControlSprig::SprigClass(), "A");
  list.Add(TWinControl::StaticClass(), TWinControlSprig::SprigClass(), "A");
  EXPECT_EQ(list.Match(TButton::StaticClass()), TWinControlSprig::SprigClass());
  EXPECT_EQ(list.Match(TLabel::StaticClass()), TControlSprig::SprigClass());
  EXPECT_EQ(list.Match(TTimer::StaticClass()), TComponentSprig::SprigClass());
  EXPECT_EQ(list.Match(TCollection::StaticClass()), nullptr);
  // Required base class: an answer of another family is no answer.
  EXPECT_EQ(list.Match(TButton::StaticClass(), TCollectionSprig::SprigClass()), nullptr);
  // A second entry for TWinControl ties with the first at the same distance, and the later one
  // wins.
  list.Add(TWinControl::StaticClass(), TFrameSprig::SprigClass(), "B");
  EXPECT_EQ(list.Match(TButton::StaticClass()), TFrameSprig::SprigClass())
      << "the cache was cleared";
  // Removing module "B" takes its entry away, so the earlier registration answers again.
  list.RemoveModule("B");
  EXPECT_EQ(list.Match(TButton::StaticClass()), TWinControlSprig::SprigClass());
  // The standard registrations.
  EXPECT_EQ(FindBestRootSprigClass(TForm::StaticClass()), TCustomFormRootSprig::SprigClass());
  EXPECT_EQ(FindBestRootSprigClass(TDataModule::StaticClass()), TDataModuleRootSprig::SprigClass());
  EXPECT_EQ(FindBestRootSprigClass(TFrame::StaticClass()), TWinControlRootSprig::SprigClass());
  EXPECT_EQ(FindBestSprigClass(TStatusPanels::StaticClass()), TCollectionSprig::SprigClass());
  // The ADO query class and its sprig class are both found by name through the registries.
  EXPECT_EQ(FindBestSprigClass(GetClass("TADOQuery")), SprigClassByName("TADOQuerySprig"));
}
