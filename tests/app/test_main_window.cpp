// The main window and its document pages, driven through its actions with
// dialog answers queued through the modal seam.
#include <algorithm>
#include <functional>
#include <map>

#include "MainWindowFixture.h"
#include "formfiles/FormFiles.h"
#include "designer/BoundCtrl.h"
#include "designer/TabOrderIcons.h"
#include "palette/BtnPanel.h"
#include "palette/PaletteTab.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Records the order in which watched components go away.
class TFreeSpy : public TComponent {
 public:
  TFreeSpy() : TComponent(nullptr) {}
  void Watch(TComponent* c) { c->FreeNotification(this); }
  std::vector<String> Freed;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Freed.push_back(component->Name());
  }
};

// Counts the default edits the designer is asked for.
struct TEditRecorder : public TObject {
  std::vector<TComponent*> Edited;
  void CanEdit(TObject*, TComponent* c, bool& accept) {
    Edited.push_back(c);
    accept = false;  // no editor exists yet: stop here
  }
};

bool HasLiveEvent(TComponent* component) {
  for (PPropInfo p : GetPropInfos(component->ClassType()))
    if (p->PropType()->Kind == tkMethod && GetMethodProp(component, p).Code) return true;
  return false;
}

std::vector<String> Lines(const TStrings* list) {
  std::vector<String> r;
  for (Integer i = 0; i < list->Count(); ++i) r.push_back(list->Strings(i));
  return r;
}

// ---- The window as described
// ----------------------------------------------------------------------
struct TActionRow {
  TAction* TSDIForm::*Field;
  const char* Category;
  const char* Caption;
  const char* Hint;  // nullptr: not checked
  Integer Image;
  const char* ShortCut;
  bool Enabled;
};

TEST_F(MainWindowTest, ActionsCarryTheirCaptionsImagesShortcutsAndStates) {
  const TActionRow rows[] = {
      {&TSDIForm::FileNew, "File", "New", nullptr, 18, "", true},
      {&TSDIForm::FileOpen, "File", "Open", nullptr, 17, "", true},
      {&TSDIForm::FileSave, "File", "Save", nullptr, 14, "", true},
      {&TSDIForm::FileMerge, "File", "Merge with current", nullptr, -1, "", true},
      {&TSDIForm::DesignMode, "KX Designer", "Design mode", nullptr, 12, "", true},
      {&TSDIForm::dsnAlignToGrid1, "KX Designer", "Align to grid", "Align to grid", 0, "", false},
      {&TSDIForm::dsnCreationOrderDlg1, "KX Designer", "Creation Order...", "Creation Order...", 7,
       "", false},
      {&TSDIForm::dsnFlipChildrenAll1, "KX Designer", "Flip all children", "Flip all children", -1,
       "", true},
      {&TSDIForm::dsnDelete1, "KX Designer", "Delete", "Delete", 10, "Ctrl+Del", true},
      {&TSDIForm::dsnPaste1, "KX Designer", "Paste", "Paste", 11, "", true},
      {&TSDIForm::dsnSelectAll1, "KX Designer", "Select All", "Select All", -1, "Ctrl+A", true},
      {&TSDIForm::dsnUndo1, "KX Designer", "&Undo", "Undo", 19, "Ctrl+Z", false},
      {&TSDIForm::dsnRedo1, "KX Designer", "&Redo", "Redo", 20, "Shift+Ctrl+Z", false},
      {&TSDIForm::dsnTextEditMode1, "KX Designer", "Edit Text", "Text Edit Mode", 21, "", false},
      {&TSDIForm::dsnGroupControls1, "KX Designer", "Group Controls", "Group selected controls", 22,
       "", false},
      {&TSDIForm::dsnUngroupControls1, "KX Designer", "Ungroup Controls",
       "Ungroup selected controls", 23, "", false},
      {&TSDIForm::dsnShowTabOrder1, "KX Designer", "Show Tab Order", "Show Tab Order", -1, "",
       true},
  };
  for (const TActionRow& row : rows) {
    TAction* a = Main->*row.Field;
    ASSERT_NE(a, nullptr) << row.Caption;
    EXPECT_EQ(a->Category(), row.Category) << row.Caption;
    EXPECT_EQ(a->GetCaption(), row.Caption);
    if (row.Hint) {
      EXPECT_EQ(a->GetHint(), row.Hint) << row.Caption;
    }
    EXPECT_EQ(a->GetImageIndex(), row.Image) << row.Caption;
    EXPECT_EQ(ShortCutToText(a->GetShortCut()), row.ShortCut) << row.Caption;
    EXPECT_EQ(a->GetEnabled(), row.Enabled) << row.Caption << ": as read, before any update";
    EXPECT_EQ(a->ActionList(), Main->ActionList1) << row.Caption;
  }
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

  std::vector<String> top;
  for (Integer i = 0; i < Main->MainMenu1->Items()->Count(); ++i)
    top.push_back(Main->MainMenu1->Items()->Items(i)->Caption());
  EXPECT_EQ(top, (std::vector<String>{"File", "Edit", "Design", "Tools", "?"}));
  TMenuItem* file = Main->MainMenu1->Items()->Items(0);
  std::vector<String> items;
  for (Integer i = 0; i < file->Count(); ++i) items.push_back(file->Items(i)->Caption());
  EXPECT_EQ(items, (std::vector<String>{"New", "Open", "Merge with current", "Save", "-", "Close",
                                        "Close All", "-", "Exit"}));
  EXPECT_EQ(Main->Exit1->ImageIndex(), 16);
}

// ---- Pages
// --------------------------------------------------------------------------------------------
TEST_F(MainWindowTest, NewNumbersFormsAndTheCounterOnlyGrows) {
  Integer n = TSDIForm::NewFormCounter();
  New();
  New();
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Caption(0), "Form" + std::to_string(n));
  EXPECT_EQ(Caption(1), "Form" + std::to_string(n + 1));
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), 1) << "the new page is active";
  Main->FileCloseAll->Execute();
  New();
  EXPECT_EQ(Caption(0), "Form" + std::to_string(n + 2));
}

TEST_F(MainWindowTest, APageIsTabSheetFrameAndDesignedForm) {
  New();
  TTabSheet* sheet = Main->PageControl1->Pages(0);
  EXPECT_EQ(sheet->Owner(), Main);
  ASSERT_EQ(sheet->ControlCount(), 1);
  TFrmDsnEdit* frame = Frame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Owner(), nullptr);
  EXPECT_EQ(frame->Align(), alClient);
  TzFormDesigner* designer = frame->FormDesigner;
  auto* form = dynamic_cast<TCustomForm*>(designer->Root());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), nullptr);
  EXPECT_TRUE(form->ControlStyle().Contains(csDisplayDragImage));
  EXPECT_TRUE(designer->Active());
  EXPECT_TRUE(form->IsDesigning());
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

TEST_F(MainWindowTest, AddDesignPageTakesFormsOnly) {
  TComponent notAForm(nullptr);
  EXPECT_EQ(Main->AddDesignPage(&notAForm), nullptr);
  EXPECT_EQ(Pages(), 0);
}

TEST_F(MainWindowTest, CloseShowsTheFollowingPageOrTheFirst) {
  struct Case {
    Integer Closed;
    Integer ShownAfter;  // index among the pages before the close
  };
  for (Case c : {Case{1, 2}, Case{2, 0}, Case{0, 1}}) {
    New();
    New();
    New();
    std::vector<TTabSheet*> sheets{Main->PageControl1->Pages(0), Main->PageControl1->Pages(1),
                                   Main->PageControl1->Pages(2)};
    Main->PageControl1->SetActivePage(sheets[c.Closed]);
    Main->FileClose->Execute();
    EXPECT_EQ(Pages(), 2);
    EXPECT_EQ(Main->PageControl1->ActivePage(), sheets[c.ShownAfter]) << "closed page " << c.Closed;
    Main->FileCloseAll->Execute();
  }
}

TEST_F(MainWindowTest, CloseAllFreesLastToFirstAndLeavesNoDesigner) {
  TFreeSpy spy;
  for (int i = 0; i < 3; ++i) {
    New();
    spy.Watch(Root(i));
  }
  std::vector<String> names{Root(2)->Name(), Root(1)->Name(), Root(0)->Name()};
  Main->FileCloseAll->Execute();
  EXPECT_EQ(Pages(), 0);
  EXPECT_EQ(spy.Freed, names);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
}

TEST_F(MainWindowTest, ClosingThePageFreesTheFormEvenWithAnInactiveDesigner) {
  New();
  TComponentRef form;
  form.Set(Root(0));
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
  TCloseAction action = caHide;
  Main->FormClose(Main, action);
  EXPECT_EQ(action, caFree);
  EXPECT_EQ(Pages(), 0);
  EXPECT_FALSE(form);
  EXPECT_TRUE(ModalSeam::Log().empty());
}

TEST_F(MainWindowTest, ClosingTheCurrentDesignersPageLeavesNoneCurrent) {
  New();
  New();
  ASSERT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(1)->FormDesigner));
  Main->FileClose->Execute();
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr) << "until a page is picked again";
  Main->PageControl1Change(Main->PageControl1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(0)->FormDesigner));
}

TEST_F(MainWindowTest, AboutIsModalAndFreedWhenClosed) {
  ModalSeam::QueueResult(mrOk);
  Integer forms = Screen->FormCount();
  Main->DsnAbout->Execute();
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "ShowModal");
  EXPECT_EQ(Screen->FormCount(), forms);
}

TEST_F(MainWindowTest, PickingAPageMakesItsDesignerCurrent) {
  New();
  New();
  Main->PageControl1->SetActivePage(Main->PageControl1->Pages(0));
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(1)->FormDesigner))
      << "setting the page in code raises no change";
  Main->PageControl1Change(Main->PageControl1);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Frame(0)->FormDesigner));
}

// ---- Action states
// -----------------------------------------------------------------------------------
TEST_F(MainWindowTest, UpdateRulesFollowThePages) {
  TAction* TSDIForm::*const pageBound[] = {&TSDIForm::FileSave,     &TSDIForm::FileClose,
                                           &TSDIForm::FileCloseAll, &TSDIForm::DesignMode,
                                           &TSDIForm::actBDSStyle,  &TSDIForm::actReadOnly};
  TAction* TSDIForm::*const always[] = {&TSDIForm::FileNew, &TSDIForm::FileOpen,
                                        &TSDIForm::FileMerge};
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
  Main->dsnScale1->Update();
  Main->dsnShowTabOrder1->Update();
  EXPECT_FALSE(Main->dsnScale1->GetEnabled());
  EXPECT_FALSE(Main->dsnShowTabOrder1->GetEnabled());
  New();
  Main->dsnScale1->Update();
  Main->dsnAlignToGrid1->Update();
  Main->dsnGroupControls1->Update();
  EXPECT_TRUE(Main->dsnScale1->GetEnabled());
  EXPECT_EQ(Main->dsnAlignToGrid1->GetEnabled(), !Frame(0)->FormDesigner->Selection().empty());
  EXPECT_FALSE(Main->dsnGroupControls1->GetEnabled()) << "grouping needs two selected items";
  Main->dsnLockControls1->Execute();
  EXPECT_TRUE(Frame(0)->FormDesigner->LockControls());
  Main->dsnLockControls1->Update();
  EXPECT_TRUE(Main->dsnLockControls1->GetChecked());
}

TEST_F(MainWindowTest, BDSStyleAndReadOnlyToggleThePageDesigner) {
  New();
  TzFormDesigner* d = Frame(0)->FormDesigner;
  bool bds = d->BDSStyle();
  Main->actBDSStyle->Execute();
  EXPECT_EQ(d->BDSStyle(), !bds);
  Main->actBDSStyle->Update();
  EXPECT_EQ(Main->actBDSStyle->GetChecked(), d->BDSStyle());
  Main->actReadOnly->Execute();
  EXPECT_TRUE(d->ReadOnly());
  Main->actReadOnly->Update();
  EXPECT_TRUE(Main->actReadOnly->GetChecked());
}

TEST_F(MainWindowTest, WithoutAPageMergeSaveAndDesignModeDoNothing) {
  const std::function<void()> ops[] = {
      [&] { Main->FileMergeExecute(nullptr); },   [&] { Main->FileSaveExecute(nullptr); },
      [&] { Main->DesignModeExecute(nullptr); },  [&] { Main->FileCloseExecute(nullptr); },
      [&] { Main->actBDSStyleExecute(nullptr); }, [&] { Main->Designeroptions1Click(nullptr); }};
  Integer owned = Main->ComponentCount();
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
  EXPECT_EQ(Lines(d->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Button1Click",
                                 "Button2.OnClick=Button1Click"}));
  EXPECT_FALSE(HasLiveEvent(d->Root()));
  for (TComponent* c : d->Root()->ComponentList()) EXPECT_FALSE(HasLiveEvent(c)) << c->Name();
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(d));
}

TEST_F(MainWindowTest, OpeningTheSameFormTwiceSuffixesTheSecondName) {
  Open(FixturePath("bound_form.dfm"));
  Open(FixturePath("bound_form.dfm"));
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Caption(0), "Form1");
  EXPECT_EQ(Caption(1), "Form1_1");
  EXPECT_EQ(Root(1)->Name(), "Form1_1");
}

TEST_F(MainWindowTest, CancelledOrFailedOpenGivesNoPageAndNoMessage) {
  struct Case {
    const char* What;
    String Path;
    bool Cancel;
  };
  const Case cases[] = {{"cancelled", FixturePath("bound_form.dfm"), true},
                        {"missing file", TempFile("missing.dfm"), false},
                        {"neither text nor binary", FixturePath("line_feed_first.dfm"), false}};
  for (const Case& c : cases) {
    ModalSeam::Clear();
    if (c.Cancel)
      ModalSeam::QueueFileName(c.Path, mrCancel);
    else
      ModalSeam::QueueFileName(c.Path);
    EXPECT_NO_THROW(Main->FileOpen->Execute()) << c.What;
    EXPECT_EQ(Pages(), 0) << c.What;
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
    EXPECT_EQ(ModalSeam::Pending(), 0) << c.What;
    Main->FileCloseAll->Execute();
  }
  // The question carries the reader's message, a line break and the question.
  const TModalRequest& last = ModalSeam::Log().back();
  EXPECT_NE(last.Text.find("NoSuchButtonProperty"), String::npos) << last.Text;
  EXPECT_NE(last.Text.find("\nIgnore this error?"), String::npos) << last.Text;
}

TEST_F(MainWindowTest, AllAnswersLaterMergesUntilTheNextOpen) {
  ModalSeam::QueueFileName(FixturePath("read_errors.dfm"));
  ModalSeam::QueueResult(mrAll);
  Main->FileOpen->Execute();
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Questions(), 1);
  EXPECT_TRUE(Main->IgnoreAllReadErrors());

  Merge(FixturePath("read_errors.dfm"));
  EXPECT_EQ(Questions(), 1) << "the merge asks nothing";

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
  ASSERT_EQ(text.rfind("object Form1: TForm", 0), 0u) << text;
  EXPECT_NE(text.find("OnCreate = FormCreate"), String::npos);
  EXPECT_NE(text.find("OnClick = Button1Click"), String::npos);
  EXPECT_EQ(Caption(0), "Form1") << "saving keeps the caption";
  for (TComponent* c : Root(0)->ComponentList())
    EXPECT_FALSE(HasLiveEvent(c)) << "bindings only for the write";

  Main->FileCloseAll->Execute();
  Open(path);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Lines(Frame(0)->FormDesigner->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Button1Click",
                                 "Button2.OnClick=Button1Click"}));
  String again = TempFile("again.dfm");
  Save(again);
  EXPECT_EQ(ReadFileBytes(again), text);
}

TEST_F(MainWindowTest, SaveToAFileThatCannotBeCreatedFails) {
  New();
  ModalSeam::QueueFileName(TempFile("no/such/folder/x.dfm"));
  EXPECT_THROW(Main->FileSave->Execute(), Exception);
}

TEST_F(MainWindowTest, MergeUpdatesTheButtonOfTheSameNameAndClass) {
  Open(FixturePath("bound_form.dfm"));
  TComponent* root = Root(0);
  Integer count = root->ComponentCount();
  auto* button = dynamic_cast<TButton*>(root->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  Merge(FixturePath("merge_button.dfm"));
  EXPECT_EQ(root->ComponentCount(), count) << "no second button";
  EXPECT_EQ(root->FindComponent("Button1"), button);
  EXPECT_EQ(button->Caption(), "Merged");
  EXPECT_EQ(button->Left(), 120);
  EXPECT_EQ(root->Name(), "Form1") << "the root keeps its name";
  EXPECT_EQ(static_cast<TCustomForm*>(root)->Caption(), "Merged caption");
  EXPECT_EQ(Questions(), 0);
}

TEST_F(MainWindowTest, MergeIntoAFormWhoseButton1IsALabelAsksAndNoPropagates) {
  New();
  TComponent* root = Root(0);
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
  Integer owned = Main->ComponentCount();
  Main->DesignMode->Execute();
  ASSERT_EQ(Main->ComponentCount(), owned + 1);
  auto* run = dynamic_cast<TForm*>(Main->Components(owned));
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->Showing()) << "shown, with its window";
  EXPECT_FALSE(run->IsDesigning());
  EXPECT_EQ(run->Designer(), nullptr);
  auto* button = dynamic_cast<TButton*>(run->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsDesigning());
  EXPECT_FALSE(HasLiveEvent(button)) << "the copy has no handlers";
  EXPECT_NE(run->Name(), Root(0)->Name());
  TComponentRef ref;
  ref.Set(run);
  run->Close();
  Application->ProcessMessages();
  EXPECT_FALSE(ref) << "a closed run copy is freed";
  EXPECT_EQ(Pages(), 1) << "closing the copy leaves the documents";
}

// ---- The design frame
// --------------------------------------------------------------------------------
TEST_F(MainWindowTest, RenamingTheRootRenamesThePageAndOtherComponentsDoNot) {
  New();
  TComponent* root = Root(0);
  auto* button = new TButton(root);
  button->SetName("Button1");
  button->SetParent(static_cast<TWinControl*>(root));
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
  d->OnCanEdit.SetMethod(MakeMethod<&TEditRecorder::CanEdit>(&rec));
  struct Case {
    TClass Class;
    size_t Edits;
  };
  for (Case c : {Case{TButton::StaticClass(), 0}, Case{TActionList::StaticClass(), 1}}) {
    rec.Edited.clear();
    TComponent* component = d->InsertNewComponent(c.Class, nullptr, 16, 16, 0, 0);
    ASSERT_NE(component, nullptr) << "the frame's answer to the insertion stays as preset";
    d->SelectSingle(component);  // as the palette's insertion does
    Application->ProcessMessages();
    ASSERT_EQ(rec.Edited.size(), c.Edits) << c.Class->ClassName;
    if (c.Edits) {
      EXPECT_EQ(rec.Edited.front(), component);
    }
  }
}

}  // namespace
