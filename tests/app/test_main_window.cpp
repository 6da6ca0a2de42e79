// The main window and its document pages, driven through its actions with
// dialog answers queued through the modal seam.
#include <algorithm>
#include <functional>
#include <map>

#include "MainWindowFixture.h"
#include "app/RunForm.h"
#include "designer/BoundCtrl.h"
#include "designer/DesignSurface.h"
#include "designer/TabOrderIcons.h"
#include "formfiles/FormFiles.h"
#include "palette/BtnPanel.h"
#include "palette/PaletteTab.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Records the order in which watched components go away.
class TFreeSpy : public TComponent {
 public:
  // Created without an owner, so the spy lives exactly as long as the test's local variable that
  // holds it.
  TFreeSpy() : TComponent(nullptr) {}
  // Asking for free notification makes the watched component call Notification on this spy with
  // opRemove when it is destroyed, so Freed fills in destruction order.
  void Watch(TComponent* c) { c->FreeNotification(this); }
  std::vector<String> Freed;

 protected:
  // The base handler runs first, and only opRemove is recorded; the component can still be read at
  // this point, which is why its Name can be taken.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Freed.push_back(component->Name());
  }
};

// Counts the default edits the designer is asked for.
struct TEditRecorder : public TObject {
  // Each component the designer asked to edit, in order and with duplicates kept; tests compare
  // its size with the number of editor requests expected.
  std::vector<TComponent*> Edited;
  // Bound as the designer's OnCanEdit handler. Setting accept to false refuses every request, so
  // the test only counts requests and no editor is opened.
  void CanEdit(TObject*, TComponent* c, bool& accept) {
    Edited.push_back(c);
    accept = false;  // no editor exists yet: stop here
  }
};

// Walks the published properties of the component's class and reports whether any method-typed
// property holds a non-null code pointer, that is, a handler bound on the live object rather than
// only named in a store.
bool HasLiveEvent(TComponent* component) {
  for (PPropInfo p : GetPropInfos(component->ClassType()))
    if (p->PropType()->Kind == tkMethod && GetMethodProp(component, p).Code) return true;
  return false;
}

// Copies a string list into a vector so whole lists can be compared with EXPECT_EQ; an empty list
// gives an empty vector.
std::vector<String> Lines(const TStrings* list) {
  std::vector<String> r;
  for (Integer i = 0; i < list->Count(); ++i) r.push_back(list->Strings(i));
  return r;
}

// ---- The window as described
// ----------------------------------------------------------------------
struct TActionRow {
  // Reads the action from the window. A captureless lambda converts to this function pointer,
  // which is how KX_ACTION builds each row.
  TCustomAction* (*Field)(TSDIForm*);
  const char* Category;
  const char* Caption;
  const char* Hint;  // nullptr: not checked
  // Expected ImageIndex; -1 rows expect no image index.
  Integer Image;
  // Compared as the text ShortCutToText gives, so an empty string means no shortcut.
  const char* ShortCut;
  // The stored Enabled value, compared before any update handler has run.
  bool Enabled;
};

TEST_F(MainWindowTest, ActionsCarryTheirCaptionsImagesShortcutsAndStates) {
// Each row stores a lambda that returns the named member, so one table covers actions of different
// classes through their common TCustomAction base. The macro is undefined right after the table.
#define KX_ACTION(name) [](TSDIForm* m) -> TCustomAction* { return m->name; }
  const TActionRow rows[] = {
      {KX_ACTION(FileNew), "File", "New", nullptr, 18, "Ctrl+N", true},
      {KX_ACTION(FileOpen), "File", "Open", nullptr, 17, "Ctrl+O", true},
      {KX_ACTION(FileSave), "File", "Save", nullptr, 14, "Ctrl+S", true},
      {KX_ACTION(FileMerge), "File", "Merge with current", nullptr, -1, "", true},
      {KX_ACTION(DesignMode), "KX Designer", "Design mode", nullptr, 12, "", true},
      {KX_ACTION(dsnAlignToGrid1), "KX Designer", "Align to grid", "Align to grid", 0, "", false},
      {KX_ACTION(dsnCreationOrderDlg1), "KX Designer", "Creation Order...", "Creation Order...", 7,
       "", false},
      {KX_ACTION(dsnFlipChildrenAll1), "KX Designer", "Flip all children", "Flip all children", -1,
       "", true},
      {KX_ACTION(dsnDelete1), "KX Designer", "Delete", "Delete", 10, "Ctrl+Del", true},
      {KX_ACTION(dsnPaste1), "KX Designer", "Paste", "Paste", 11, "", true},
      {KX_ACTION(dsnSelectAll1), "KX Designer", "Select All", "Select All", -1, "Ctrl+A", true},
      {KX_ACTION(dsnUndo1), "KX Designer", "&Undo", "Undo", 19, "Ctrl+Z", false},
      {KX_ACTION(dsnRedo1), "KX Designer", "&Redo", "Redo", 20, "Shift+Ctrl+Z", false},
      {KX_ACTION(dsnTextEditMode1), "KX Designer", "Edit Text", "Text Edit Mode", 21, "", false},
      {KX_ACTION(dsnGroupControls1), "KX Designer", "Group Controls", "Group selected controls", 22,
       "", false},
      {KX_ACTION(dsnUngroupControls1), "KX Designer", "Ungroup Controls",
       "Ungroup selected controls", 23, "", false},
      {KX_ACTION(dsnShowTabOrder1), "KX Designer", "Show Tab Order", "Show Tab Order", -1, "",
       true},
  };
#undef KX_ACTION
  for (const TActionRow& row : rows) {
    TCustomAction* a = row.Field(Main);
    // ASSERT stops the test at the first missing action, so the checks below never dereference
    // null.
    ASSERT_NE(a, nullptr) << row.Caption;
    EXPECT_EQ(a->Category(), row.Category) << row.Caption;
    EXPECT_EQ(a->GetCaption(), row.Caption);
    if (row.Hint) {
      EXPECT_EQ(a->GetHint(), row.Hint) << row.Caption;
    }
    EXPECT_EQ(a->GetImageIndex(), row.Image) << row.Caption;
    // Shortcuts are compared as text, e.g. "Shift+Ctrl+Z", so both the key and its modifiers must
    // match.
    EXPECT_EQ(ShortCutToText(a->GetShortCut()), row.ShortCut) << row.Caption;
    EXPECT_EQ(a->GetEnabled(), row.Enabled) << row.Caption << ": as read, before any update";
    // Every action in the table must belong to ActionList1.
    EXPECT_EQ(a->ActionList(), Main->ActionList1) << row.Caption;
  }
  // The highest index in the table is 23 (Ungroup Controls), so indexes 0 to 23 need 24 pictures.
  EXPECT_EQ(Main->ImageList1->Count(), 24) << "one picture per image index of the actions";
}

TEST_F(MainWindowTest, WindowLayoutAndMenus) {
  EXPECT_EQ(Main->Caption(), "Korvex Form Designer Pro");
  EXPECT_EQ(Main->ClientWidth(), 849);
  EXPECT_EQ(Main->ClientHeight(), 514);
  EXPECT_EQ(Main->PageControl2->ActivePage(), Main->TabSheet2)
      << "the object tree page is active at start";
  EXPECT_EQ(Main->TabSheet2->Caption(), "Object Tree");
  EXPECT_EQ(Main->PageControl2->Width(), 225);
  EXPECT_EQ(Main->PageControl2->Align(), alLeft);
  EXPECT_EQ(Main->PageControl1->Align(), alClient);
  EXPECT_EQ(Main->Menu(), Main->MainMenu1);
  ASSERT_NE(Main->Palette(), nullptr);
  EXPECT_EQ(Main->Palette()->Parent(), Main->PaletteTab1) << "the palette fills its band";
  EXPECT_EQ(Main->Palette()->PalettePanel()->ButtonWidth(), 28);
  // The palette band reaches the right end of the control bar.
  EXPECT_EQ(Main->PaletteTab1->Left() + Main->PaletteTab1->Width(),
            Main->ControlBar1->ClientWidth());

  // Collects the top-level captions in order; the & before a letter is its accelerator key.
  std::vector<String> top;
  for (Integer i = 0; i < Main->MainMenu1->Items()->Count(); ++i)
    top.push_back(Main->MainMenu1->Items()->Items(i)->Caption());
  EXPECT_EQ(top, (std::vector<String>{"&File", "&Edit", "&Design", "&Tools", "&?"}))
      << "Alt opens them";
  // File is the first top-level item; "-" entries are separators.
  TMenuItem* file = Main->MainMenu1->Items()->Items(0);
  std::vector<String> items;
  for (Integer i = 0; i < file->Count(); ++i) items.push_back(file->Items(i)->Caption());
  EXPECT_EQ(items, (std::vector<String>{"New", "Open", "Merge with current", "Save", "-", "Close",
                                        "Close All", "-", "Exit"}));
  // Exit1 is a menu item that is not in the action table, so its image index is checked here.
  EXPECT_EQ(Main->Exit1->ImageIndex(), 16);
}

TEST_F(MainWindowTest, DesignMenuReadsFlipChildrenAndLaterDialogsAreDisabled) {
  // Index 2 is "&Design" in the order the previous test checks.
  TMenuItem* design = Main->MainMenu1->Items()->Items(2);
  std::vector<String> captions;
  for (Integer i = 0; i < design->Count(); ++i) captions.push_back(design->Items(i)->Caption());
  // Only the presence of the caption is checked, not its position in the menu.
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Flip children"), captions.end());
  // Index 3 is "&Tools"; every item in it must be disabled.
  TMenuItem* tools = Main->MainMenu1->Items()->Items(3);
  for (Integer i = 0; i < tools->Count(); ++i)
    EXPECT_FALSE(tools->Items(i)->Enabled())
        << tools->Items(i)->Caption() << ": its dialog comes later";
  // The class names show these are the designer's own action classes, not generic actions that
  // merely carry the same captions.
  EXPECT_STREQ(Main->dsnAlignToGrid1->ClassName().c_str(), "TdsnAlignToGrid");
  EXPECT_STREQ(Main->dsnCopy1->ClassName().c_str(), "TdsnCopy");
  EXPECT_STREQ(Main->dsnRedo1->ClassName().c_str(), "TdsnRedo");
}

// ---- Pages
// --------------------------------------------------------------------------------------------
TEST_F(MainWindowTest, NewNumbersFormsAndTheCounterOnlyGrows) {
  // The counter is read before creating pages, so the test holds whatever forms earlier tests
  // made. If it reads 5, the pages are Form5 and Form6.
  Integer n = TSDIForm::NewFormCounter();
  New();
  New();
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Caption(0), "Form" + std::to_string(n));
  EXPECT_EQ(Caption(1), "Form" + std::to_string(n + 1));
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), 1) << "the new page is active";
  // Closing every page does not reset the counter. In the example the next form is Form7 (n + 2),
  // not Form5.
  Main->FileCloseAll->Execute();
  New();
  EXPECT_EQ(Caption(0), "Form" + std::to_string(n + 2));
}

TEST_F(MainWindowTest, APageIsTabSheetFrameAndDesignedForm) {
  New();
  // The sheet is owned by the main window, while the frame and the designed form have no owner, so
  // neither is freed through the window's ownership chain.
  TTabSheet* sheet = Main->PageControl1->Pages(0);
  EXPECT_EQ(sheet->Owner(), Main);
  // The sheet holds exactly one control: the design frame.
  ASSERT_EQ(sheet->ControlCount(), 1);
  TFrmDsnEdit* frame = Frame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Owner(), nullptr);
  EXPECT_EQ(frame->Align(), alClient);
  TzFormDesigner* designer = frame->FormDesigner;
  // dynamic_cast gives null if the designer's root is not a form, and the ASSERT then stops the
  // test.
  auto* form = dynamic_cast<TCustomForm*>(designer->Root());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), nullptr);
  EXPECT_TRUE(form->ControlStyle().Contains(csDisplayDragImage));
  EXPECT_TRUE(designer->Active());
  EXPECT_TRUE(form->IsDesigning());
  // The form's designer hook is the frame's designer object itself, compared through the interface
  // pointer the hook is stored as.
  EXPECT_EQ(form->Designer(), static_cast<IDesignerHook*>(designer));
  EXPECT_EQ(designer->DesignSurface(), frame->DesignSurface1);
  EXPECT_EQ(Main->ActivePageDesigner(), designer);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(designer));
  EXPECT_GE(designer->UndoCount(), 1) << "the first snapshot is recorded on activation";
  // The frame's own designer settings.
  EXPECT_FALSE(designer->SelMarker()->Local());
  EXPECT_FALSE(designer->DragParentLimit());
  EXPECT_TRUE(designer->GuidelinesStyle().Contains(glKeyboard));
  EXPECT_TRUE(designer->GuidelinesStyle().Contains(glStatic));
  EXPECT_EQ(designer->TabOrderIcons()->Font()->GetColor(), clYellow);
}

// AddDesignPage returns nullptr for a component that is not a form and adds no page.
TEST_F(MainWindowTest, AddDesignPageTakesFormsOnly) {
  // A stack component with no owner, freed when the test ends.
  TComponent notAForm(nullptr);
  EXPECT_EQ(Main->AddDesignPage(&notAForm), nullptr);
  EXPECT_EQ(Pages(), 0);
}

TEST_F(MainWindowTest, CloseShowsTheFollowingPageOrTheFirst) {
  struct Case {
    Integer Closed;
    Integer ShownAfter;  // index among the pages before the close
  };
  // With pages 0, 1 and 2: closing 1 shows 2 (the following page), closing 2, the last, shows 0
  // (the first), and closing 0 shows 1.
  for (Case c : {Case{1, 2}, Case{2, 0}, Case{0, 1}}) {
    New();
    New();
    New();
    // The sheet pointers are taken before the close because page indices shift once a page is
    // removed.
    std::vector<TTabSheet*> sheets{Main->PageControl1->Pages(0), Main->PageControl1->Pages(1),
                                   Main->PageControl1->Pages(2)};
    Main->PageControl1->SetActivePage(sheets[c.Closed]);
    Main->FileClose->Execute();
    EXPECT_EQ(Pages(), 2);
    EXPECT_EQ(Main->PageControl1->ActivePage(), sheets[c.ShownAfter]) << "closed page " << c.Closed;
    // Each case ends with no pages, so the next case again starts with exactly three.
    Main->FileCloseAll->Execute();
  }
}

TEST_F(MainWindowTest, CloseAllFreesLastToFirstAndLeavesNoDesigner) {
  TFreeSpy spy;
  for (int i = 0; i < 3; ++i) {
    New();
    // Watches each page's designed form, so the spy records when it is freed.
    spy.Watch(Root(i));
  }
  // Names are read before the close because the forms are gone afterwards; the expected order is
  // the last page first.
  std::vector<String> names{Root(2)->Name(), Root(1)->Name(), Root(0)->Name()};
  Main->FileCloseAll->Execute();
  EXPECT_EQ(Pages(), 0);
  EXPECT_EQ(spy.Freed, names);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
}

TEST_F(MainWindowTest, ClosingThePageFreesTheFormEvenWithAnInactiveDesigner) {
  New();
  // A TComponentRef reads false once its component is freed, so the test can see the form go
  // without touching a freed pointer.
  TComponentRef form;
  form.Set(Root(0));
  // Deactivating the designer first shows that freeing the form on close does not depend on an
  // active designer.
  Frame(0)->FormDesigner->SetActive(false);
  ASSERT_TRUE(form);
  Main->FileClose->Execute();
  EXPECT_FALSE(form);
}

TEST_F(MainWindowTest, ClosingTheMainWindowClosesEverythingWithoutAsking) {
  New();
  New();
  TComponentRef form;
  form.Set(Root(0));
  // caHide is the starting value; the handler must turn it into caFree.
  TCloseAction action = caHide;
  // The close handler is called directly, with the window as sender.
  Main->FormClose(Main, action);
  EXPECT_EQ(action, caFree);
  EXPECT_EQ(Pages(), 0);
  EXPECT_FALSE(form);
  // An empty modal log means no dialog was shown during the close.
  EXPECT_TRUE(ModalSeam::Log().empty());
}

TEST_F(MainWindowTest, ClosingTheCurrentDesignersPageLeavesNoneCurrent) {
  New();
  New();
  // After two New calls the second page's designer is current.
  ASSERT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(1)->FormDesigner));
  Main->FileClose->Execute();
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr) << "until a page is picked again";
  // Calling the change handler by hand, as picking a tab would, makes the remaining page's
  // designer current.
  Main->PageControl1Change(Main->PageControl1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(0)->FormDesigner));
}

TEST_F(MainWindowTest, AboutIsModalAndFreedWhenClosed) {
  // The About box's ShowModal takes this queued mrOk as its result.
  ModalSeam::QueueResult(mrOk);
  Integer forms = Screen->FormCount();
  Main->DsnAbout->Execute();
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "ShowModal");
  // An unchanged Screen form count shows that the About form was freed after it closed.
  EXPECT_EQ(Screen->FormCount(), forms);
}

TEST_F(MainWindowTest, PickingAPageMakesItsDesignerCurrent) {
  New();
  New();
  Main->PageControl1->SetActivePage(Main->PageControl1->Pages(0));
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(1)->FormDesigner))
      << "setting the page in code raises no change";
  // Only the change handler switches the current designer.
  Main->PageControl1Change(Main->PageControl1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(0)->FormDesigner));
}

// ---- Action states
// -----------------------------------------------------------------------------------
TEST_F(MainWindowTest, UpdateRulesFollowThePages) {
  // Merge needs a page to merge into.
  TAction* TSDIForm::*const pageBound[] = {
      &TSDIForm::FileSave,   &TSDIForm::FileMerge,   &TSDIForm::FileClose,  &TSDIForm::FileCloseAll,
      &TSDIForm::DesignMode, &TSDIForm::actBDSStyle, &TSDIForm::actReadOnly};
  // Pointers to members let one loop read the same field on Main. Page-bound actions are enabled
  // only while a page exists; the two in always are enabled in both passes.
  TAction* TSDIForm::*const always[] = {&TSDIForm::FileNew, &TSDIForm::FileOpen};
  // The first pass has no page and the second runs after one New. Update runs each action's update
  // handler, so the computed state is checked, not the stored one.
  for (bool withPage : {false, true}) {
    if (withPage) New();
    for (auto field : pageBound) {
      (Main->*field)->Update();
      EXPECT_EQ((Main->*field)->GetEnabled(), withPage) << (Main->*field)->Name();
    }
    for (auto field : always) {
      (Main->*field)->Update();
      EXPECT_TRUE((Main->*field)->GetEnabled()) << (Main->*field)->Name();
    }
  }
}

TEST_F(MainWindowTest, DesignerActionsNeedACurrentDesigner) {
  // Before New no designer is current, so both actions update to disabled.
  Main->dsnScale1->Update();
  Main->dsnShowTabOrder1->Update();
  EXPECT_FALSE(Main->dsnScale1->GetEnabled());
  EXPECT_FALSE(Main->dsnShowTabOrder1->GetEnabled());
  New();
  Main->dsnScale1->Update();
  Main->dsnAlignToGrid1->Update();
  Main->dsnGroupControls1->Update();
  EXPECT_TRUE(Main->dsnScale1->GetEnabled());
  // Align to grid follows the selection the new page's designer has, whatever that is, rather than
  // a fixed value.
  EXPECT_EQ(Main->dsnAlignToGrid1->GetEnabled(), !Frame(0)->FormDesigner->Selection().empty());
  EXPECT_FALSE(Main->dsnGroupControls1->GetEnabled()) << "grouping needs two selected items";
  // On a fresh page, executing sets LockControls on the page's designer, and Update then mirrors
  // it into the Checked state.
  Main->dsnLockControls1->Execute();
  EXPECT_TRUE(Frame(0)->FormDesigner->LockControls());
  Main->dsnLockControls1->Update();
  EXPECT_TRUE(Main->dsnLockControls1->GetChecked());
}

TEST_F(MainWindowTest, BDSStyleAndReadOnlyToggleThePageDesigner) {
  New();
  TzFormDesigner* d = Frame(0)->FormDesigner;
  // The start value is read, not assumed, so the toggle is checked from either state.
  bool bds = d->BDSStyle();
  Main->actBDSStyle->Execute();
  EXPECT_EQ(d->BDSStyle(), !bds);
  Main->actBDSStyle->Update();
  EXPECT_EQ(Main->actBDSStyle->GetChecked(), d->BDSStyle());
  // A new page starts writable, so one Execute makes it read-only.
  Main->actReadOnly->Execute();
  EXPECT_TRUE(d->ReadOnly());
  Main->actReadOnly->Update();
  EXPECT_TRUE(Main->actReadOnly->GetChecked());
}

TEST_F(MainWindowTest, WithoutAPageMergeSaveAndDesignModeDoNothing) {
  // The handlers are called directly with a null sender. This bypasses the update rules that would
  // disable their actions without a page.
  const std::function<void()> ops[] = {
      [&] { Main->FileMergeExecute(nullptr); },   [&] { Main->FileSaveExecute(nullptr); },
      [&] { Main->DesignModeExecute(nullptr); },  [&] { Main->FileCloseExecute(nullptr); },
      [&] { Main->actBDSStyleExecute(nullptr); }, [&] { Main->Designeroptions1Click(nullptr); }};
  // The window's component count is compared afterwards, so any component a handler added to the
  // window, such as a run copy, would show.
  Integer owned = Main->ComponentCount();
  // Each handler must return without throwing.
  for (const auto& op : ops) EXPECT_NO_THROW(op());
  EXPECT_TRUE(ModalSeam::Log().empty()) << "no dialog is shown";
  EXPECT_EQ(Pages(), 0);
  EXPECT_EQ(Main->ComponentCount(), owned) << "no run copy was made";
}

// ---- Open, read errors, save, merge
// -------------------------------------------------------------------
TEST_F(MainWindowTest, OpenKeepsBindingsInTheDesignerAndNoneInTheForm) {
  Open(FixturePath("bound_form.dfm"));
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Caption(0), "Form1");
  TzFormDesigner* d = Frame(0)->FormDesigner;
  // Bindings are kept as name=handler lines in the designer's event store. A root event has no
  // component prefix, and two buttons can share one handler.
  EXPECT_EQ(Lines(d->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Button1Click",
                                 "Button2.OnClick=Button1Click"}));
  // Neither the root nor any owned component has a handler bound on the live object.
  EXPECT_FALSE(HasLiveEvent(d->Root()));
  for (TComponent* c : d->Root()->ComponentList()) EXPECT_FALSE(HasLiveEvent(c)) << c->Name();
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(d));
}

TEST_F(MainWindowTest, OpeningTheSameFormTwiceSuffixesTheSecondName) {
  Open(FixturePath("bound_form.dfm"));
  Open(FixturePath("bound_form.dfm"));
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Caption(0), "Form1");
  // The second form of the same name gets "_1" appended to both its caption and its component
  // name, since two live forms cannot share a name.
  EXPECT_EQ(Caption(1), "Form1_1");
  EXPECT_EQ(Root(1)->Name(), "Form1_1");
}

TEST_F(MainWindowTest, CancelledOrFailedOpenGivesNoPageAndNoMessage) {
  struct Case {
    const char* What;
    String Path;
    bool Cancel;
  };
  // The first case answers the file prompt and then cancels it. The second gives a temp path that
  // is never written. The third gives a fixture the reader rejects.
  const Case cases[] = {{"cancelled", FixturePath("bound_form.dfm"), true},
                        {"missing file", TempFile("missing.dfm"), false},
                        {"neither text nor binary", FixturePath("line_feed_first.dfm"), false}};
  for (const Case& c : cases) {
    // Clears the log so each case counts only its own dialogs.
    ModalSeam::Clear();
    if (c.Cancel)
      ModalSeam::QueueFileName(c.Path, mrCancel);
    else
      ModalSeam::QueueFileName(c.Path);
    EXPECT_NO_THROW(Main->FileOpen->Execute()) << c.What;
    EXPECT_EQ(Pages(), 0) << c.What;
    // Exactly one dialog is logged, the open dialog itself, so no error message follows a failure.
    EXPECT_EQ(ModalSeam::Log().size(), 1u) << c.What << ": only the open dialog";
  }
}

TEST_F(MainWindowTest, ReadErrorQuestionAnswers) {
  struct Case {
    const char* What;
    std::vector<Integer> Answers;
    Integer Pages;
    Integer Questions;
  };
  // read_errors.dfm raises two read errors. Yes to each asks twice and opens the page; All asks
  // once and skips the rest; No on the first aborts with no page; Yes then No aborts on the
  // second.
  const Case cases[] = {{"Yes to each", {mrYes, mrYes}, 1, 2},
                        {"All once", {mrAll}, 1, 1},
                        {"No aborts the open", {mrNo}, 0, 1},
                        {"Yes then No", {mrYes, mrNo}, 0, 2}};
  for (const Case& c : cases) {
    ModalSeam::Clear();
    ModalSeam::QueueFileName(FixturePath("read_errors.dfm"));
    for (Integer a : c.Answers) ModalSeam::QueueResult(a);
    Main->FileOpen->Execute();
    EXPECT_EQ(Pages(), c.Pages) << c.What;
    EXPECT_EQ(Questions(), c.Questions) << c.What;
    // Every queued answer must be used up, so none carries over into the next case.
    EXPECT_EQ(ModalSeam::Pending(), 0) << c.What;
    // Closes the page if this case opened one, so the next case starts with none.
    Main->FileCloseAll->Execute();
  }
  // The question carries the reader's message, a line break and the question.
  const TModalRequest& last = ModalSeam::Log().back();
  // The reader's message names the unknown property.
  EXPECT_NE(last.Text.find("NoSuchButtonProperty"), String::npos) << last.Text;
  EXPECT_NE(last.Text.find("\nIgnore this error?"), String::npos) << last.Text;
}

TEST_F(MainWindowTest, AllAnswersLaterMergesUntilTheNextOpen) {
  ModalSeam::QueueFileName(FixturePath("read_errors.dfm"));
  // mrAll sets the window's IgnoreAllReadErrors flag.
  ModalSeam::QueueResult(mrAll);
  Main->FileOpen->Execute();
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Questions(), 1);
  EXPECT_TRUE(Main->IgnoreAllReadErrors());

  // The flag still holds for a Merge, so no new question is asked and the count stays 1.
  Merge(FixturePath("read_errors.dfm"));
  EXPECT_EQ(Questions(), 1) << "the merge asks nothing";

  // A new Open resets the flag, so both errors are asked about again: 1 + 2 = 3 questions.
  ModalSeam::QueueFileName(FixturePath("read_errors.dfm"));
  ModalSeam::QueueResult(mrYes);
  ModalSeam::QueueResult(mrYes);
  Main->FileOpen->Execute();
  EXPECT_EQ(Questions(), 3) << "a new Open asks again";
  EXPECT_EQ(Pages(), 2);
}

TEST_F(MainWindowTest, SaveWritesTextWithBindingsAndReadsBackTheSame) {
  Open(FixturePath("bound_form.dfm"));
  String path = TempFile("saved.dfm");
  Save(path);
  String text = ReadFileBytes(path);
  // rfind from position 0 tests that the text starts with the object header, so the file is
  // written in text form.
  ASSERT_EQ(text.rfind("object Form1: TForm", 0), 0u) << text;
  EXPECT_NE(text.find("OnCreate = FormCreate"), String::npos);
  EXPECT_NE(text.find("OnClick = Button1Click"), String::npos);
  EXPECT_EQ(Caption(0), "Form1") << "saving keeps the caption";
  for (TComponent* c : Root(0)->ComponentList())
    EXPECT_FALSE(HasLiveEvent(c)) << "bindings only for the write";

  // Closes everything and reopens from the saved file to check the round trip.
  Main->FileCloseAll->Execute();
  Open(path);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Lines(Frame(0)->FormDesigner->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Button1Click",
                                 "Button2.OnClick=Button1Click"}));
  // Saving the reopened form must give byte-identical text, so the round trip loses nothing.
  String again = TempFile("again.dfm");
  Save(again);
  EXPECT_EQ(ReadFileBytes(again), text);
}

TEST_F(MainWindowTest, SaveToAFileThatCannotBeCreatedFails) {
  New();
  // The folder in the path does not exist, so creating the file fails, and the Exception must
  // reach the caller of Execute.
  ModalSeam::QueueFileName(TempFile("no/such/folder/x.dfm"));
  EXPECT_THROW(Main->FileSave->Execute(), Exception);
}

TEST_F(MainWindowTest, MergeUpdatesTheButtonOfTheSameNameAndClass) {
  Open(FixturePath("bound_form.dfm"));
  TComponent* root = Root(0);
  // The count and the pointer are taken before the merge. A component whose name and class match
  // is updated in place, so both stay the same.
  Integer count = root->ComponentCount();
  auto* button = dynamic_cast<TButton*>(root->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  Merge(FixturePath("merge_button.dfm"));
  EXPECT_EQ(root->ComponentCount(), count) << "no second button";
  EXPECT_EQ(root->FindComponent("Button1"), button);
  EXPECT_EQ(button->Caption(), "Merged");
  EXPECT_EQ(button->Left(), 120);
  EXPECT_EQ(root->Name(), "Form1") << "the root keeps its name";
  // The root keeps its name but takes the merged caption.
  EXPECT_EQ(static_cast<TCustomForm*>(root)->Caption(), "Merged caption");
  EXPECT_EQ(Questions(), 0);
}

TEST_F(MainWindowTest, MergeIntoAFormWhoseButton1IsALabelAsksAndNoPropagates) {
  New();
  TComponent* root = Root(0);
  // A label named Button1 clashes with the button of that name in merge_button.dfm. The reader
  // asks about it, and the queued mrNo makes Execute throw.
  auto* label = new TLabel(root);
  label->SetName("Button1");
  label->SetParent(static_cast<TWinControl*>(root));
  ModalSeam::QueueFileName(FixturePath("merge_button.dfm"));
  ModalSeam::QueueResult(mrNo);
  EXPECT_THROW(Main->FileMerge->Execute(), Exception);
  EXPECT_EQ(Questions(), 1);
  EXPECT_NE(ModalSeam::Log().back().Text.find("Button1"), String::npos)
      << ModalSeam::Log().back().Text;
}

// ---- Design mode
// ----------------------------------------------------------------------------------------
TEST_F(MainWindowTest, DesignModeRunsAPlainCopyThatFreesItselfWhenClosed) {
  Open(FixturePath("bound_form.dfm"));
  // Executing makes a running copy of the active page's form.
  Main->DesignMode->Execute();
  TForm* run = RunCopy(0);
  ASSERT_NE(run, nullptr) << "the page holds its run copy";
  EXPECT_TRUE(run->Showing()) << "shown, with its window";
  EXPECT_FALSE(run->IsDesigning());
  EXPECT_EQ(run->Designer(), nullptr);
  auto* button = dynamic_cast<TButton*>(run->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsDesigning());
  EXPECT_FALSE(HasLiveEvent(button)) << "the copy has no handlers";
  // The copy's name differs from the designed root, so both can exist at the same time.
  EXPECT_NE(run->Name(), Root(0)->Name());
  TComponentRef ref;
  ref.Set(run);
  run->Close();
  // Processing messages lets the closed copy's free finish before the reference is checked.
  Application->ProcessMessages();
  EXPECT_FALSE(ref) << "a closed run copy is freed";
  EXPECT_EQ(Pages(), 1) << "closing the copy leaves the documents";
}

TEST_F(MainWindowTest, ARunCopyClosesByItsCloseBoxAltF4AndEscapeAlsoWhenItScrolls) {
  enum TWay { CloseBox, AltF4, Escape };
  struct Case {
    const char* Name;
    TWay Way;
    bool Far;  // a button beyond the client area: the copy scrolls both ways
  };
  const Case cases[] = {
      {"close box", CloseBox, false}, {"close box, scrolled", CloseBox, true},
      {"Alt+F4", AltF4, false},       {"Alt+F4, scrolled", AltF4, true},
      {"Escape", Escape, false},      {"Escape, scrolled", Escape, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    New();
    // Uses the last page, so the index is right however many pages are open.
    TComponent* root = Root(Pages() - 1);
    // The client area is 320 by 240. A far button at (400, 300) lies beyond both the width and the
    // height, so both scroll bars appear; at (40, 40), 75 by 25, it fits.
    static_cast<TForm*>(root)->SetClientWidth(320);
    static_cast<TForm*>(root)->SetClientHeight(240);
    auto* designed = new TButton(root);
    designed->SetName("Button1");
    designed->SetParent(static_cast<TWinControl*>(root));
    designed->SetBounds(c.Far ? 400 : 40, c.Far ? 300 : 40, 75, 25);
    Main->DesignMode->Execute();
    // Flushing input lets the copy's window be shown before its style is read.
    TestInput::Flush();
    TForm* run = RunCopy(Pages() - 1);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->Showing());
    Cardinal style = GetWindowLong(run->Handle(), GWL_STYLE);
    ASSERT_EQ((style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0, c.Far)
        << "a button beyond the client area scrolls it";
    auto* button = dynamic_cast<TButton*>(run->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    TComponentRef ref;
    ref.Set(run);
    switch (c.Way) {
      case CloseBox: {
        // The middle of the close box at the right end of the caption.
        TPoint box = run->ScreenToClient(TPoint{run->Left() + run->Width() - 13, run->Top() + 13});
        // A mouse down and up at the same point make a click on the close box.
        TestInput::WindowMouseDown(run, mbLeft, box);
        TestInput::WindowMouseUp(run, mbLeft, box);
        break;
      }
      case AltF4:
        // The keys go to a control inside the copy, not to the form itself.
        TestInput::KeyPress(button, VK_F4, TShiftState{ssAlt});
        break;
      case Escape:
        TestInput::KeyPress(button, VK_ESCAPE);
        break;
    }
    // Flushes the synthetic input and then processes messages so the close and the free complete.
    TestInput::Flush();
    Application->ProcessMessages();
    EXPECT_FALSE(ref) << "the run copy is closed and freed";
    // Closes this case's page so the next case starts from a fresh page.
    Main->FileClose->Execute();
  }
}

TEST_F(MainWindowTest, EscapeIsLeftToAControlThatWantsIt) {
  New();
  auto* memo = new TMemo(Root(0));
  memo->SetName("Memo1");
  memo->SetParent(static_cast<TWinControl*>(Root(0)));
  Main->DesignMode->Execute();
  TForm* run = RunCopy(0);
  ASSERT_NE(run, nullptr);
  auto* copy = dynamic_cast<TMemo*>(run->FindComponent("Memo1"));
  ASSERT_NE(copy, nullptr);
  TComponentRef ref;
  ref.Set(run);
  // Escape goes to the memo's copy in the running form.
  TestInput::KeyPress(copy, VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_TRUE(ref) << "a memo takes Escape itself";
}

TEST_F(MainWindowTest, ARunCopyBelongsToItsPageAndRunningAgainReplacesIt) {
  New();
  New();
  // Counts TRunForm instances among Screen's forms, that is, the live run copies.
  auto runCopies = [] {
    Integer n = 0;
    for (Integer i = 0; i < Screen->FormCount(); ++i)
      if (dynamic_cast<TRunForm*>(Screen->Forms(i))) ++n;
    return n;
  };
  Main->DesignMode->Execute();
  TComponentRef first;
  // Page 1 is active after the two New calls, so its run copy is watched.
  first.Set(RunCopy(1));
  ASSERT_TRUE(first);
  // Running the same page again frees the first copy.
  Main->DesignMode->Execute();
  EXPECT_FALSE(first) << "the earlier copy gives way to a copy of the current design";
  ASSERT_NE(RunCopy(1), nullptr);
  EXPECT_TRUE(RunCopy(1)->Showing());
  EXPECT_EQ(runCopies(), 1);
  TComponentRef second;
  second.Set(RunCopy(1));
  Main->FileClose->Execute();
  EXPECT_FALSE(second) << "Close takes the page's copy away";
  // After page 1 closes, the remaining page runs, New adds a page and it runs too: two copies, one
  // per page.
  Main->DesignMode->Execute();
  New();
  Main->DesignMode->Execute();
  EXPECT_EQ(runCopies(), 2) << "one copy per page";
  Main->FileCloseAll->Execute();
  EXPECT_EQ(runCopies(), 0) << "Close All takes every copy away";
  New();
  Main->DesignMode->Execute();
  // Calling the close handler directly, as Exit does, must remove the last copy.
  TCloseAction action = caHide;
  Main->FormClose(Main, action);
  EXPECT_EQ(runCopies(), 0) << "closing the main window (Exit) takes every copy away";
}

// ---- The design frame
// --------------------------------------------------------------------------------
TEST_F(MainWindowTest, RenamingTheRootRenamesThePageAndOtherComponentsDoNot) {
  New();
  TComponent* root = Root(0);
  auto* button = new TButton(root);
  button->SetName("Button1");
  button->SetParent(static_cast<TWinControl*>(root));
  // Renaming a button leaves the tab caption alone; only the root's name is mirrored into it.
  String before = Caption(0);
  button->SetName("OkButton");
  EXPECT_EQ(Caption(0), before);
  root->SetName("MainForm");
  EXPECT_EQ(Caption(0), "MainForm");
}

TEST_F(MainWindowTest, InsertingAnActionListOpensItsDefaultEditorOnce) {
  New();
  TzFormDesigner* d = Frame(0)->FormDesigner;
  TEditRecorder rec;
  // Binds the recorder as the designer's OnCanEdit handler. It refuses the edit, so no editor
  // opens and only the request is logged.
  d->OnCanEdit.SetMethod(MakeMethod<&TEditRecorder::CanEdit>(&rec));
  struct Case {
    TClass Class;
    size_t Edits;
  };
  // A button asks for no default editor; an action list asks for exactly one, naming the new
  // component.
  for (Case c : {Case{TButton::StaticClass(), 0}, Case{TActionList::StaticClass(), 1}}) {
    rec.Edited.clear();
    TComponent* component = d->InsertNewComponent(c.Class, nullptr, 16, 16, 0, 0);
    ASSERT_NE(component, nullptr) << "the frame's answer to the insertion stays as preset";
    d->SelectSingle(component);  // as the palette's insertion does
    // Messages are processed before counting, so a request made from a posted message is counted
    // too.
    Application->ProcessMessages();
    ASSERT_EQ(rec.Edited.size(), c.Edits) << c.Class->ClassName;
    if (c.Edits) {
      EXPECT_EQ(rec.Edited.front(), component);
    }
  }
}

}  // namespace

namespace {

// The main window's Save writes the page's form as its file had it: the
// root's own name, class, place and visibility, the text style; also when
// another page holds a form of that name (the reader named it AboutBox_1).
TEST_F(MainWindowTest, SaveWritesAnOpenedFileBackByteForByte) {
  // The original bytes are read first, so each saved copy can be compared with them.
  const String original = ReadFileBytes(FixturePath("own_place.dfm"));
  Open(FixturePath("own_place.dfm"));
  Open(FixturePath("own_place.dfm"));
  ASSERT_EQ(Pages(), 2);
  EXPECT_NE(Root(1)->Name(), "AboutBox") << "two live forms cannot share a name";
  for (Integer page : {0, 1}) {
    // Save acts on the active page, so each page is picked before its save. Both must match the
    // original, so the "_1" the reader added is not written.
    Main->PageControl1->SetActivePage(Main->PageControl1->Pages(page));
    String path = TempFile("saved" + IntToStr(page) + ".dfm");
    Save(path);
    EXPECT_EQ(ReadFileBytes(path), original) << "page " << page;
  }
  // Saving leaves the form where the surface shows it.
  auto* form = dynamic_cast<TCustomForm*>(Root(1));
  // After saving, the form sits at the surface's form origin and is still visible.
  TPoint origin = Frame(1)->DesignSurface1->FormOrigin();
  EXPECT_EQ(form->Left(), origin.X);
  EXPECT_EQ(form->Top(), origin.Y);
  EXPECT_TRUE(form->Visible());
}

TEST_F(MainWindowTest, SaveStartsWithTheFileThePageCameFrom) {
  Open(FixturePath("own_place.dfm"));
  // The save dialog is cancelled, so nothing is written. Its FileName and InitialDir remain
  // readable.
  ModalSeam::QueueFileName("", mrCancel);
  Main->FileSave->Execute();
  EXPECT_EQ(Main->SD->FileName(), FixturePath("own_place.dfm"));
  // InitialDir is the folder the opened fixture came from.
  EXPECT_EQ(Main->SD->InitialDir(), String(KORVEX_FIXTURES_DIR) + "/app");
}

// A merged file's Left and Top belong to the form's place in the file; the
// form stays at the surface origin, where its sizing frame is.
TEST_F(MainWindowTest, MergeKeepsTheFormAtTheSurfaceOrigin) {
  Open(FixturePath("bound_form.dfm"));
  // merge_place.dfm carries its own Left and Top for the root.
  Merge(FixturePath("merge_place.dfm"));
  auto* form = dynamic_cast<TCustomForm*>(Root(0));
  TPoint origin = Frame(0)->DesignSurface1->FormOrigin();
  EXPECT_EQ(form->Left(), origin.X);
  EXPECT_EQ(form->Top(), origin.Y);
  String path = TempFile("merged.dfm");
  Save(path);
  String text = ReadFileBytes(path);
  // The saved text still carries the merged Left 312 and Top 205 as two-space-indented root lines,
  // while the live form sits at the origin.
  EXPECT_NE(text.find("\n  Left = 312\n  Top = 205\n"), String::npos) << text;
}

}  // namespace
