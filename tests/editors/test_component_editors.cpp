// The component editor framework: which editor a component gets, the
// default edit a double click runs (the preferred event's handler), verbs
// in the designer's menu, the catalogue's editors that are not available
// yet, selection editors and design windows.
#include "DesignerFixture.h"
#include "app/ProgramSetup.h"
#include "designer/MenuItemWrapper.h"
#include "editors/ComponentEditors.h"
#include "editors/DesignWindow.h"
#include "editors/PendingEditors.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// Two events, neither of them preferred.
class TTwoEvents : public TComponent {
  DECLARE_CLASS(TTwoEvents, TComponent)
 public:
  explicit TTwoEvents(TComponent* owner) : TComponent(owner) {}
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;
};
// The two events are registered in this order, and with neither preferred the default edit takes
// the first, OnStart.
IMPLEMENT_CLASS(TTwoEvents) {
  b.Prop<&TTwoEvents::OnStart, &TTwoEvents::OnStart>("OnStart", TypeInfo_TNotifyEvent);
  b.Prop<&TTwoEvents::OnStop, &TTwoEvents::OnStop>("OnStop", TypeInfo_TNotifyEvent);
}

// No events at all.
class TNoEvents : public TComponent {
  DECLARE_CLASS(TNoEvents, TComponent)
 public:
  explicit TNoEvents(TComponent* owner) : TComponent(owner) {}
};
// With no properties, a default edit on it finds no event and shows nothing.
IMPLEMENT_CLASS(TNoEvents) {}

// Empty editors, told apart only by class name in the registration test.
class TMarkEditor : public TComponentEditor {
  DECLARE_CLASS(TMarkEditor, TComponentEditor)
 public:
  using TComponentEditor::TComponentEditor;
};
class TNewerMarkEditor : public TComponentEditor {
  DECLARE_CLASS(TNewerMarkEditor, TComponentEditor)
 public:
  using TComponentEditor::TComponentEditor;
};
IMPLEMENT_CLASS(TMarkEditor) {}

// Classes only the registration test gives editors to.
class TMarkBase : public TDsnButton {
  DECLARE_CLASS(TMarkBase, TDsnButton)
 public:
  explicit TMarkBase(TComponent* owner) : TDsnButton(owner) {}
};
class TMarkLeaf : public TMarkBase {
  DECLARE_CLASS(TMarkLeaf, TMarkBase)
 public:
  explicit TMarkLeaf(TComponent* owner) : TMarkBase(owner) {}
};
IMPLEMENT_CLASS(TMarkBase) {}
IMPLEMENT_CLASS(TMarkLeaf) {}
IMPLEMENT_CLASS(TNewerMarkEditor) {}

namespace {

class EditorsTest : public DesignerTest {
 protected:
  void SetUp() override {
    // The application and the program's registrations are set up before the base fixture builds
    // the designer.
    Application->Initialize();
    RegisterDesignerProgram();
    DesignerTest::SetUp();
    Button = Add<TDsnButton>(Form, "OKButton", 20, 20, 60, 24);
    Form->Show();
    TestInput::Flush();
    // Each method shown is logged in Rec.Log as "ShowMethod " plus its name.
    Designer->OnShowMethod.SetMethod(MakeMethod<&TDsnRecorder::ShowMethod>(&Rec));
    Activate();
  }
  // In the middle, away from the grab handles at the corners.
  void DoubleClick(TControl* c) {
    // The centre is mapped through screen coordinates into the form's client coordinates, since
    // the mouse messages go to the form.
    TPoint p = Form->ScreenToClient(c->ClientToScreen(TPoint{c->Width() / 2, c->Height() / 2}));
    Mouse(Form, WM_LBUTTONDOWN, p, MK_LBUTTON);
    Mouse(Form, WM_LBUTTONUP, p, 0);
    // Down and up are followed by the double-click message and a second up.
    Mouse(Form, WM_LBUTTONDBLCLK, p, MK_LBUTTON);
    Mouse(Form, WM_LBUTTONUP, p, 0);
  }
  String EditorOf(TComponent* c) { return ComponentEditorClassFor(c)->ClassName; }
  TDsnButton* Button = nullptr;
};

TEST_F(EditorsTest, TheMostSpecificRegistrationWins) {
  auto* sheet = new TTabSheet(Form);
  auto* images = new TImageList(Form);
  auto* edit = new TEdit(Form);
  EXPECT_EQ(EditorOf(sheet), "TPageControlEditor");
  EXPECT_EQ(EditorOf(images), "TkxImageListComponentEditor");
  EXPECT_EQ(EditorOf(edit), "TDefaultEditor");
  EXPECT_EQ(EditorOf(Button), "TDefaultEditor");
  // A registration for TPersistent itself is never chosen; of two for one
  // class the newer wins; a more specific class wins whatever the order.
  auto* leaf = new TMarkLeaf(Form);
  // A registration for TPersistent is skipped, so the leaf still gets the default editor.
  RegisterComponentEditor(TPersistent::StaticClass(), EditorClassOf<TMarkEditor>());
  EXPECT_EQ(EditorOf(leaf), "TDefaultEditor");
  RegisterComponentEditor(TMarkLeaf::StaticClass(), EditorClassOf<TMarkEditor>());
  // The base registration is newer, yet the leaf's own registration stays in force because its
  // class is more specific.
  RegisterComponentEditor(TMarkBase::StaticClass(), EditorClassOf<TNewerMarkEditor>());
  EXPECT_EQ(EditorOf(leaf), "TMarkEditor");
  // A second registration for the same leaf class replaces the first.
  RegisterComponentEditor(TMarkLeaf::StaticClass(), EditorClassOf<TNewerMarkEditor>());
  EXPECT_EQ(EditorOf(leaf), "TNewerMarkEditor");
  EXPECT_EQ(EditorOf(Button), "TDefaultEditor");
}

TEST_F(EditorsTest, DoubleClickOpensThePreferredEvent) {
  DoubleClick(Button);
  // The handler is named from the component and the event without its On, and is stored as a
  // "Component.Event=Handler" line.
  EXPECT_EQ(Designer->EventStore()->Values("OKButton.OnClick"), "OKButtonClick");
  ASSERT_FALSE(Rec.Log.empty());
  EXPECT_EQ(Rec.Log.back(), "ShowMethod OKButtonClick");
  // Again: the stored handler is shown, nothing new is made.
  DoubleClick(Button);
  // The second double click finds the stored line and adds none.
  EXPECT_EQ(Designer->EventStore()->Count(), 1);
  EXPECT_EQ(Rec.Log.back(), "ShowMethod OKButtonClick");
}

TEST_F(EditorsTest, DefaultEditTargets) {
  struct Case {
    TComponent* Component;
    const char* Shown;  // "" for nothing
  };
  auto* edit = Add<TEdit>(Form, "Edit1", 0, 0, 50, 20);
  auto* two = new TTwoEvents(Form);
  two->SetName("Two1");
  auto* none = new TNoEvents(Form);
  none->SetName("None1");
  // The form and the edit have preferred events, TTwoEvents falls back to its first event, and
  // TNoEvents has none.
  for (Case c : {Case{Form, "DsnFormCreate"}, Case{edit, "Edit1Change"}, Case{two, "Two1Start"},
                 Case{none, ""}}) {
    Rec.Log.clear();
    Designer->RunDefaultEdit(c.Component);
    // An empty Shown string means nothing should be shown.
    if (*c.Shown)
      EXPECT_EQ(Rec.Log, (std::vector<std::string>{std::string("ShowMethod ") + c.Shown}))
          << c.Shown;
    else
      EXPECT_TRUE(Rec.Log.empty());
  }
}

TEST_F(EditorsTest, VerbsComeFirstInTheMenuAndPendingEditorsSaySo) {
  auto* pages = Add<TPageControl>(Form, "PageControl1", 100, 100, 150, 100);
  Designer->SelectSingle(pages);
  // Queues the answer for the popup menu that the right click opens.
  ModalSeam::QueueMenuItem("");
  TPoint p = Form->ScreenToClient(pages->ClientToScreen(TPoint{40, 40}));
  Mouse(Form, WM_RBUTTONDOWN, p, MK_RBUTTON);
  TMenuItem* items = Designer->InternalMenu()->Items();
  // The page control editor's four verbs and a separator come before the designer's own items.
  ASSERT_GT(items->Count(), 5);
  std::vector<String> captions;
  for (Integer i = 0; i < 5; ++i) captions.push_back(items->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<String>{"Ne&w Page", "Ne&xt Page", "&Previous Page",
                                           "&Delete Page", "-"}));
  EXPECT_FALSE(items->Items(0)->Enabled()) << "the page editor comes later";
  EXPECT_EQ(items->Items(5)->Caption(), "Align to Grid");
  // The default edit of a page control only tells the user its editor is missing; the message is
  // answered with OK here.
  ModalSeam::QueueResult(mrOk, "ShowMessage");
  Designer->RunDefaultEdit(pages);
  bool told = false;
  for (const TModalRequest& r : ModalSeam::Log())
    if (r.Text == "The page editor is not available yet.") told = true;
  EXPECT_TRUE(told);
}

TEST_F(EditorsTest, SelectionEditorsFollowTheCommonClass) {
  auto* label = new TLabel(Form);
  TDesignerSelections both{Button, label};
  // A button and a label share TControl, which has one selection editor.
  EXPECT_EQ(CommonSelectionClass(both), TControl::StaticClass());
  auto list = GetSelectionEditors(Designer, both);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_STREQ(list->Items(0)->ClassName().c_str(), "TPureSelEditor");
  TFont font;
  // A font and a control share no class that has a selection editor, and an empty selection gets
  // none either.
  TDesignerSelections mixed{Button, &font};
  EXPECT_EQ(GetSelectionEditors(Designer, mixed)->Count(), 0);
  EXPECT_EQ(GetSelectionEditors(Designer, TDesignerSelections())->Count(), 0);
}

TEST_F(EditorsTest, ADesignWindowListensAndClosesWithItsDesigner) {
  auto* window = new TDesignWindow(nullptr);
  window->SetBounds(0, 0, 300, 200);
  // The window registers with the manager as it is built, before SetDesigner is called.
  const IInterface* listener = static_cast<IDesignerListener*>(window);
  EXPECT_TRUE(DesignerManager()->HasListener(listener));
  window->SetDesigner(Designer);
  window->Show();
  String name;
  auto* timer = new TDsnTimer(Form);
  timer->SetName("DsnTimer1");
  // DsnTimer1 is taken, so the next free name is DsnTimer2.
  window->UniqueName(new TDsnTimer(Form), name);
  EXPECT_EQ(name, "DsnTimer2");
  // Deactivating the designer hides the window tied to it.
  Designer->SetActive(false);
  EXPECT_FALSE(window->Visible()) << "closed with its designer";
  delete window;
  // Deleting the window removes its listener entry.
  EXPECT_FALSE(DesignerManager()->HasListener(listener));
}

}  // namespace
