// The designer's rules and services: locking predicates and the preset
// results of its events, renames, edit state and actions, undo snapshots,
// change notices, the selection core, unique names and design presence.
#include <functional>

#include "DesignerFixture.h"
#include "designer/MenuItemWrapper.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdActns.h"
#include "registry/PackageMng.h"

namespace {

// Tests the form designer's rules against a fixture that places two buttons and a named timer on
// the form and points the designer at it; most tests call Activate before asking anything. The
// parameterised suites share one test body each. PresetCase rows hook one designer event to the
// recorder Rec and pick a predicate, UniqueNameCase rows pair a base name with its expected
// result, and FilterCase rows pair a local menu filter with the captions it should show. Rec logs
// what it receives, and tests set AnswerSet and Answer to make the handler's answer count. The
// local menu tests swap in TLayoutDesigner, which records layout command codes, and install an
// editor factory that TearDown removes.
class DesignerRulesTest : public DesignerTest {
 protected:
  // Button1 and Button2 differ only in position. The LockPublished tests depend on Button1 being a
  // published field of the form class while Button2 is not. The timer is non-visual, so later
  // tests reach it through its icon.
  void SetUp() override {
    DesignerTest::SetUp();
    Button1 = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
    Button2 = Add<TDsnButton>(Form, "Button2", 10, 50, 75, 25);
    Timer = new TDsnTimer(Form);
    Timer->SetName("Timer1");
    Designer->SetTarget(Form);
  }
  // All three are owned by Form. A test that deletes one sets the pointer to null so that no later
  // code touches a freed object.
  TDsnButton* Button1 = nullptr;
  TDsnButton* Button2 = nullptr;
  TDsnTimer* Timer = nullptr;
};

// Each lock source is switched off before the next is tried, so every expectation shows one source
// on its own: null, LockPublished, ReadOnly, then the handler.
TEST_F(DesignerRulesTest, WhatIsLocked) {
  EXPECT_TRUE(Designer->IsComponentLocked(nullptr));
  EXPECT_FALSE(Designer->IsComponentLocked(Button1));
  Designer->SetLockPublished(true);
  EXPECT_TRUE(Designer->IsComponentLocked(Button1)) << "the form class publishes a field Button1";
  EXPECT_FALSE(Designer->IsComponentLocked(Button2));
  Designer->SetLockPublished(false);
  Designer->SetReadOnly(true);
  EXPECT_TRUE(Designer->IsComponentLocked(Button2));
  Designer->SetReadOnly(false);
  Designer->OnGetComponentLocked.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  Rec.AnswerSet = true;
  Rec.Answer = true;
  EXPECT_TRUE(Designer->IsComponentLocked(Button2));
  // One preset means the handler ran once and received false, the designer's own answer, before
  // its true replaced it.
  EXPECT_EQ(Rec.Presets, (std::vector<bool>{false})) << "the lock query starts as not locked";
}

// One row for EventPresets: the event to hook, the predicate to ask, the designer state to set up
// and the preset the handler should receive.
struct PresetCase {
  const char* Name;
  // Wires the event to the recorder.
  std::function<void(TzFormDesigner*, TDsnRecorder*)> Wire;
  // Runs the predicate; returns its answer.
  std::function<bool(TzFormDesigner*, TComponent* control, TComponent* component)> Ask;
  bool OnComponent;  // ask about the non-visual component instead of the control
  bool Locked;       // locked through LockPublished
  bool ReadOnly;
  // This is the expected preset. It is also the result while the recorder gives no answer of its
  // own, because the first Ask returns the preset unchanged.
  bool Preset;
};

class EventPresets : public DesignerRulesTest, public ::testing::WithParamInterface<PresetCase> {};

// Each event starts with the answer the designer would give by itself;
// the handler's answer is the result.
TEST_P(EventPresets, StartWithTheDesignersOwnAnswer) {
  const PresetCase& c = GetParam();
  c.Wire(Designer, &Rec);
  Designer->SetLockPublished(c.Locked);
  Designer->SetReadOnly(c.ReadOnly);
  // The static_cast gives both branches of the conditional one pointer type.
  TComponent* target = c.OnComponent ? static_cast<TComponent*>(Timer) : Button1;
  // This guards the Locked rows, because a false preset proves nothing if LockPublished failed to
  // lock Button1. Rows aimed at the timer skip the check.
  if (c.Locked && !c.OnComponent) {
    ASSERT_TRUE(Designer->IsComponentLocked(target));
  }
  // On this first call no answer is set, so the recorder keeps the preset and the predicate
  // returns it.
  bool first = c.Ask(Designer, Button1, target);
  ASSERT_EQ(Rec.Presets.size(), 1u);
  EXPECT_EQ(Rec.Presets[0], c.Preset);
  EXPECT_EQ(first, c.Preset);
  // Inverting the preset on the second call shows that the handler's answer replaces the
  // designer's own.
  Rec.AnswerSet = true;
  Rec.Answer = !c.Preset;
  EXPECT_EQ(c.Ask(Designer, Button1, target), !c.Preset) << "the handler decides";
}

// Builds a row for any TComponentEvent member, which is passed as a member pointer. The lambda
// captures that pointer and binds the recorder's ComponentEvent to the member it names. The rename
// rows are spelled out below because OnCanRename takes RenameEvent instead.
PresetCase Case(const char* name, TComponentEvent TzFormDesigner::*event,
                std::function<bool(TzFormDesigner*, TComponent*, TComponent*)> ask,
                bool onComponent, bool locked, bool readOnly, bool preset) {
  return PresetCase{name,
                    [event](TzFormDesigner* d, TDsnRecorder* r) {
                      (d->*event).SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(r));
                    },
                    std::move(ask),
                    onComponent,
                    locked,
                    readOnly,
                    preset};
}

// These adapters fit each predicate to the Ask signature and ignore the control argument.
bool AskInsert(TzFormDesigner* d, TComponent*, TComponent* c) {
  return d->CanInsertComponent(c);
}
bool AskDelete(TzFormDesigner* d, TComponent*, TComponent* c) {
  return d->CanDeleteComponent(c);
}
bool AskSelect(TzFormDesigner* d, TComponent*, TComponent* c) {
  return d->CanSelectComponent(c);
}
bool AskMove(TzFormDesigner* d, TComponent*, TComponent* c) {
  return d->CanMoveComponent(c);
}
bool AskResize(TzFormDesigner* d, TComponent*, TComponent* c) {
  return d->CanChangeSize(c);
}

// Selecting is preset true even when the design is locked and read-only, while delete, move and
// resize are preset false once Button1 is locked. Resize is also preset false for the non-visual
// timer, with nothing locked.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventPresets,
    ::testing::Values(
        Case("InsertWritable", &TzFormDesigner::OnCanInsert, AskInsert, false, false, false, true),
        Case("InsertReadOnly", &TzFormDesigner::OnCanInsert, AskInsert, false, false, true, false),
        Case("DeleteFree", &TzFormDesigner::OnCanDelete, AskDelete, false, false, false, true),
        Case("DeleteLocked", &TzFormDesigner::OnCanDelete, AskDelete, false, true, false, false),
        Case("SelectLocked", &TzFormDesigner::OnCanSelect, AskSelect, false, true, true, true),
        Case("MoveFree", &TzFormDesigner::OnCanMove, AskMove, false, false, false, true),
        Case("MoveLocked", &TzFormDesigner::OnCanMove, AskMove, false, true, false, false),
        Case("ResizeControl", &TzFormDesigner::OnCanResize, AskResize, false, false, false, true),
        Case("ResizeLocked", &TzFormDesigner::OnCanResize, AskResize, false, true, false, false),
        Case("ResizeNonVisual", &TzFormDesigner::OnCanResize, AskResize, true, false, false, false),
        PresetCase{"RenameFree",
                   [](TzFormDesigner* d, TDsnRecorder* r) {
                     d->OnCanRename.SetMethod(MakeMethod<&TDsnRecorder::RenameEvent>(r));
                   },
                   [](TzFormDesigner* d, TComponent*, TComponent* c) {
                     // With no lock set, only ReadOnly decides whether the rename preset is true
                     // or false in these two rows.
                     return d->CanRenameComponent(c, "X");
                   },
                   false, false, false, true},
        PresetCase{"RenameReadOnly",
                   [](TzFormDesigner* d, TDsnRecorder* r) {
                     d->OnCanRename.SetMethod(MakeMethod<&TDsnRecorder::RenameEvent>(r));
                   },
                   [](TzFormDesigner* d, TComponent*, TComponent* c) {
                     return d->CanRenameComponent(c, "X");
                   },
                   false, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesignerRulesTest, ARefusedRenameRaises) {
  Designer->OnCanRename.SetMethod(MakeMethod<&TDsnRecorder::RenameEvent>(&Rec));
  Activate();
  Rec.AnswerSet = true;
  Rec.Answer = false;
  // A refused rename surfaces as an Exception from SetName, and the button keeps its old name.
  try {
    Button2->SetName("OkButton");
    FAIL() << "the rename must be refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not change name of the component");
  }
  EXPECT_EQ(Button2->Name(), "Button2");
  Rec.Answer = true;
  Button2->SetName("OkButton");
  Form->SetName("MainForm");
  // The log holds the refused attempt and the accepted retry of the same rename, then the form's
  // own rename reported under Form1.
  EXPECT_EQ(Rec.Log,
            (std::vector<std::string>{"CanRename Button2 OkButton", "CanRename Button2 OkButton",
                                      "CanRename Form1 MainForm"}))
      << "no component means the root";
  // Freeing a component is no rename.
  Rec.Log.clear();
  // Resetting the pointer keeps the fixture from using the freed button afterwards.
  delete Button2;
  Button2 = nullptr;
  EXPECT_TRUE(Rec.Log.empty());
}

// Under LockPublished, only the published field Button1 refuses a new name. Button2 can still be
// renamed.
TEST_F(DesignerRulesTest, LockPublishedKeepsPublishedNames) {
  Designer->SetLockPublished(true);
  Activate();
  EXPECT_THROW(Button1->SetName("Renamed"), Exception);
  EXPECT_NO_THROW(Button2->SetName("Renamed"));
}

TEST_F(DesignerRulesTest, EditStateFollowsTheDesign) {
  EXPECT_TRUE(Designer->QueryEditState().Empty()) << "inactive";
  // ExecuteEditAction returns false because an inactive designer does not run the action.
  EXPECT_FALSE(Designer->ExecuteEditAction(eaSelectAll));
  Activate();
  TEditState state = Designer->QueryEditState();
  EXPECT_TRUE(state.Contains(esCanSelectAll));
  EXPECT_FALSE(state.Contains(esCanCopy)) << "only the root stands for the selection";
  EXPECT_FALSE(state.Contains(esCanDelete));
  EXPECT_FALSE(state.Contains(esCanUndo)) << "one snapshot: nothing to undo";

  // Select all takes both buttons in creation order and the timer's icon in place of the timer.
  // Copy, cut and delete then become available, but OLE, print, template and elide are never
  // offered.
  EXPECT_TRUE(Designer->ExecuteEditAction(eaSelectAll));
  EXPECT_EQ(Designer->Selection(),
            (std::vector<TComponent*>{Button1, Button2, Designer->FindIcon(Timer)}))
      << "the timer by its icon";
  EXPECT_EQ(Designer->SecondarySelection().size(), 0u);
  state = Designer->QueryEditState();
  for (TEditStateFlag f : {esCanCopy, esCanCut, esCanDelete, esCanSelectAll})
    EXPECT_TRUE(state.Contains(f)) << f;
  for (TEditStateFlag f : {esCanEditOle, esCanPrint, esCanCreateTemplate, esCanElide})
    EXPECT_FALSE(state.Contains(f)) << f;

  // With locked Button1 in the selection, copy stays allowed, while delete and cut, which removes
  // the components, are refused for the whole selection.
  Designer->SetLockPublished(true);
  state = Designer->QueryEditState();
  EXPECT_TRUE(state.Contains(esCanCopy));
  EXPECT_FALSE(state.Contains(esCanDelete)) << "Button1 is locked";
  EXPECT_FALSE(state.Contains(esCanCut));

  // A second snapshot makes undo possible. Redo stays off because nothing has been undone.
  Designer->NotifyModified();
  EXPECT_TRUE(Designer->QueryEditState().Contains(esCanUndo));
  EXPECT_FALSE(Designer->QueryEditState().Contains(esCanRedo));
  // Codes outside the known edit actions, here 7 and -1, run nothing and return false.
  EXPECT_FALSE(Designer->ExecuteEditAction(7));
  EXPECT_FALSE(Designer->ExecuteEditAction(-1));
}

TEST_F(DesignerRulesTest, PasteNeedsComponentsOrText) {
  Activate();
  Clipboard()->Clear();
  EXPECT_FALSE(Designer->QueryEditState().Contains(esCanPaste));
  // Text may be a part of a form file copied from another program.
  Clipboard()->SetAsText("plain text");
  EXPECT_TRUE(Designer->QueryEditState().Contains(esCanPaste));
  // A single byte in the designer's registered component format is enough for
  // ClipboardHasComponents; the content itself is not examined here.
  Byte end = 0;
  Clipboard()->SetBuffer(RegisterClipboardFormat("Tessaro Components"), &end, 1);
  EXPECT_TRUE(Designer->ClipboardHasComponents());
  EXPECT_TRUE(Designer->QueryEditState().Contains(esCanPaste));
  // Clearing again keeps the shared clipboard from leaking into later tests.
  Clipboard()->Clear();
}

TEST_F(DesignerRulesTest, TheStandardEditActionsReachTheDesigner) {
  TActionList actions(nullptr);
  auto* selectAll = new TEditSelectAll(&actions);
  auto* del = new TEditDelete(&actions);
  auto* other = new TAction(&actions);
  Activate();
  // Actions reach the designer as CM_ACTIONUPDATE and CM_ACTIONEXECUTE messages sent to the form.
  // A result of 1 means the message was handled.
  EXPECT_EQ(Form->Perform(CM_ACTIONUPDATE, 0, PtrToLParam<TBasicAction>(del)), 1);
  EXPECT_FALSE(del->GetEnabled()) << "nothing deletable is selected";
  EXPECT_EQ(Form->Perform(CM_ACTIONEXECUTE, 0, PtrToLParam<TBasicAction>(selectAll)), 1);
  EXPECT_EQ(Designer->Selection().size(), 3u) << "two buttons and the timer's icon";
  Form->Perform(CM_ACTIONUPDATE, 0, PtrToLParam<TBasicAction>(del));
  EXPECT_TRUE(del->GetEnabled());
  // A plain TAction is not an edit action, so ExecuteAction returns false and leaves it to the
  // usual handling.
  EXPECT_FALSE(Designer->ExecuteAction(other)) << "other actions take the default route";

  // A host handler that claims the action makes ExecuteAction return true without running select
  // all, so the host's handling replaces the designer's.
  Designer->OnExecuteAction.SetMethod(MakeMethod<&TDsnRecorder::ExecuteAction>(&Rec));
  Rec.Handle = true;
  Designer->EmptySelection();
  EXPECT_TRUE(Designer->ExecuteAction(selectAll));
  EXPECT_TRUE(Designer->Selection().empty()) << "the host handled it";
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"ExecuteAction"}));
}

TEST_F(DesignerRulesTest, UndoSnapshotsAreBoundedByUndoLimit) {
  Activate();
  // Activate takes the first snapshot and twenty changes follow. The count stops at 17, one more
  // than the default limit of 16, just as a limit of 3 below keeps 4.
  for (int i = 0; i < 20; ++i) Designer->NotifyModified();
  EXPECT_EQ(Designer->UndoCount(), 17);
  Designer->SetUndoLimit(-1);
  EXPECT_EQ(Designer->UndoLimit(), 16) << "negative values are ignored";
  Designer->SetUndoLimit(3);
  EXPECT_EQ(Designer->UndoCount(), 4) << "a new limit trims at once";
  // A limit of 0 trims to a single snapshot and then takes no new ones, so the count stays at 1.
  Designer->SetUndoLimit(0);
  EXPECT_EQ(Designer->UndoCount(), 1);
  Designer->NotifyModified();
  EXPECT_EQ(Designer->UndoCount(), 1) << "no snapshots with UndoLimit 0";
}

TEST_F(DesignerRulesTest, NoSnapshotsAtAllWithUndoLimitZero) {
  // When the limit is set to 0 before Activate, not even the first snapshot is taken, so nothing
  // can be undone.
  Designer->SetUndoLimit(0);
  Activate();
  Designer->NotifyModified();
  EXPECT_EQ(Designer->UndoCount(), 0);
  EXPECT_FALSE(Designer->CanUndo());
}

TEST_F(DesignerRulesTest, ASnapshotIsTheFormInItsBinaryResourceForm) {
  Activate();
  ASSERT_EQ(Designer->UndoCount(), 1);
  TMemoryStream* snapshot = Designer->UndoSnapshot(0);
  const auto* bytes = static_cast<const unsigned char*>(snapshot->Memory());
  // These are the expected leading bytes of the snapshot, compared byte for byte.
  const unsigned char header[] = {0xFF, 10, 0, 'T', 'D', 'S', 'N', 'F', 'O', 'R', 'M', 0};
  ASSERT_GT(snapshot->Size(), static_cast<Int64>(sizeof(header)));
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof(header)),
            std::vector<unsigned char>(header, header + sizeof(header)));
  String body(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(snapshot->Size()));
  // The body holds the streamed form, found here by its stream signature and by one component
  // name.
  EXPECT_NE(body.find("TPF0"), String::npos);
  EXPECT_NE(body.find("Button2"), String::npos);
  Designer->NotifyModified();
  // Snapshots are indexed newest first. After one more change, the same stream object moves from
  // index 0 to index 1.
  EXPECT_EQ(Designer->UndoSnapshot(1), snapshot) << "the newest snapshot comes first";
}

// Host-side handler for OnPushUndo that counts its calls and writes four bytes into each snapshot
// stream.
class TSnapshotWriter : public TObject {
 public:
  Integer Calls = 0;
  void Push(TObject*, TStream* stream) {
    ++Calls;
    stream->WriteBuffer("snap", 4);
  }
};

TEST_F(DesignerRulesTest, OnPushUndoWritesTheSnapshotInstead) {
  TSnapshotWriter writer;
  Designer->OnPushUndo.SetMethod(MakeMethod<&TSnapshotWriter::Push>(&writer));
  Activate();
  // Activate takes one snapshot through the handler, so the handler runs once and one snapshot is
  // stored.
  EXPECT_EQ(writer.Calls, 1);
  EXPECT_EQ(Designer->UndoCount(), 1);
}

TEST_F(DesignerRulesTest, NotifyModifiedNeedsAnActiveDesigner) {
  Listen();
  // Without Activate, NotifyModified broadcasts nothing and leaves the designer unmodified.
  Designer->NotifyModified();
  EXPECT_TRUE(Listener.Log.empty());
  EXPECT_FALSE(Designer->IsModified());
}

TEST_F(DesignerRulesTest, InsertionsAreAnnouncedByTheCurrentDesigner) {
  Designer->OnNotification.SetMethod(MakeMethod<&TDsnRecorder::Notification>(&Rec));
  Activate();
  Listen();
  auto* added = new TDsnTimer(Form);  // the form passes the insertion on
  EXPECT_EQ(Listener.Log, (std::vector<std::string>{"ItemInserted"}));
  // The designer's own OnNotification reports the insertion alongside the broadcast to listeners.
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"Inserted"}));

  // Freed: announced once, though both the form and the designer's own free
  // notification report it.
  Listener.Log.clear();
  delete added;
  EXPECT_EQ(Listener.Count("ItemDeleted"), 1);

  // Not the current designer: nothing is broadcast.
  DesignerManager()->SetCurrentDesigner(nullptr);
  Listener.Log.clear();
  new TDsnTimer(Form);
  EXPECT_EQ(Listener.Count("ItemInserted"), 0);
}

TEST_F(DesignerRulesTest, AFreedSelectedComponentLeavesTheSelection) {
  Activate();
  Designer->SelectSingle(Button2);
  Designer->SetLockPublished(false);
  Listen();
  delete Button2;
  Button2 = nullptr;
  EXPECT_TRUE(Designer->Selection().empty());
  EXPECT_EQ(Listener.Count("ItemDeleted"), 1);
  EXPECT_EQ(Listener.Count("SelectionUpdated 1"), 1) << "the form stands for the selection again";
  ASSERT_EQ(Listener.LastSelection.Count(), 1);
  EXPECT_EQ(Listener.LastSelection[0], Form);

  // A component without icon is selected as secondary selection.
  Designer->SetAllowComponents(false);  // no icons for non-visual components
  // Without icons, the timer cannot enter the main selection, so it goes to the secondary
  // selection, which also drops it when it is freed.
  Designer->SelectSingle(Timer);
  EXPECT_TRUE(Designer->Selection().empty());
  EXPECT_EQ(Designer->SecondarySelection(), (std::vector<TPersistent*>{Timer}));
  delete Timer;
  Timer = nullptr;
  EXPECT_TRUE(Designer->SecondarySelection().empty());
}

TEST_F(DesignerRulesTest, SelectionCore) {
  TDesignerSelections list;
  Designer->FillSelectionList(list);
  EXPECT_EQ(list.Count(), 0) << "inactive and nothing selected";
  Activate();
  Designer->SelectSingle(Button1);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Button1}));
  Designer->SelectSingle(Form);
  EXPECT_TRUE(Designer->Selection().empty()) << "the container empties the selection";
  // ReplaceSelection keeps the given order, minus the form: Button2, then the timer's icon, then
  // Button1.
  Designer->ReplaceSelection(TDesignerSelections{Form, Button2, Timer, Button1});
  EXPECT_EQ(Designer->Selection(),
            (std::vector<TComponent*>{Button2, Designer->FindIcon(Timer), Button1}))
      << "the form itself is skipped; the timer is selected through its icon";

  Designer->SetMultiSelect(false);
  EXPECT_TRUE(Designer->Selection().empty()) << "switching MultiSelect off with several selected";

  Designer->OnCanSelect.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  Rec.AnswerSet = true;
  Rec.Answer = false;
  // When OnCanSelect refuses, SelectSingle leaves the selection empty, and FillSelectionList then
  // reports nothing, not even the root that otherwise stands for an empty selection.
  Designer->SelectSingle(Button1);
  EXPECT_TRUE(Designer->Selection().empty());
  list.Clear();
  Designer->FillSelectionList(list);
  EXPECT_EQ(list.Count(), 0) << "a refused implicit selection is empty";
}

TEST_F(DesignerRulesTest, ReadOnlyReannouncesTheSelection) {
  Activate();
  Listen();
  Designer->SetReadOnly(true);
  // Turning ReadOnly on announces the selection again, with a single item.
  EXPECT_EQ(Listener.Log, (std::vector<std::string>{"SelectionUpdated 1"}));
}

// Base is the name handed to MakeUniqueName; Expected is the name it must return and also names
// the test case.
struct UniqueNameCase {
  const char* Base;
  const char* Expected;
};

class UniqueNames : public DesignerRulesTest,
                    public ::testing::WithParamInterface<UniqueNameCase> {};

TEST_P(UniqueNames, UseTheFirstFreeNumber) {
  // The fixture already has Button1, Button2 and Timer1, and dsntimer1 differs from DsnTimer1 only
  // in letter case. The designer and the form's designer interface must give the same answer.
  auto* taken = new TDsnTimer(Form);
  taken->SetName("dsntimer1");  // taken in another letter case
  Activate();
  EXPECT_EQ(Designer->MakeUniqueName(GetParam().Base), GetParam().Expected);
  EXPECT_EQ(Form->Designer()->UniqueName(GetParam().Base), GetParam().Expected);
}

// TButton drops its T and takes 3 after Button1 and Button2. TDsnTimer takes 2 because dsntimer1
// counts as taken, and TTimer takes 2 because of Timer1. A bare T keeps its letter, Tab loses only
// the first T, and Panel has no prefix and starts at 1.
INSTANTIATE_TEST_SUITE_P(Cases, UniqueNames,
                         ::testing::Values(UniqueNameCase{"TButton", "Button3"},
                                           UniqueNameCase{"TDsnTimer", "DsnTimer2"},
                                           UniqueNameCase{"T", "T1"}, UniqueNameCase{"Tab", "ab1"},
                                           UniqueNameCase{"TTimer", "Timer2"},
                                           UniqueNameCase{"Panel", "Panel1"}),
                         [](const auto& info) { return std::string(info.param.Expected); });

TEST_F(DesignerRulesTest, DesignPresence) {
  Activate();
  EXPECT_FALSE(Designer->HasNoDesignPresence(Button1));
  Button1->SetVisible(false);
  EXPECT_FALSE(Designer->HasNoDesignPresence(Button1)) << "an invisible control is still designed";
  // Only csNoDesignVisible takes a control out of the design; being invisible does not.
  Button1->SetControlStyle(Button1->ControlStyle() + csNoDesignVisible);
  EXPECT_TRUE(Designer->HasNoDesignPresence(Button1));
  EXPECT_FALSE(Designer->HasNoDesignPresence(Timer));
  auto* item = new TMenuItem(Form);
  EXPECT_TRUE(Designer->HasNoDesignPresence(item)) << "registered without icon";
  // With icons switched off, the timer has no design presence, and neither has the designer
  // component itself.
  Designer->SetAllowComponents(false);
  EXPECT_TRUE(Designer->HasNoDesignPresence(Timer));
  EXPECT_TRUE(Designer->HasNoDesignPresence(Designer));
}

// ---- Local menu --------------------------------------------------------------------------

class TLayoutDesigner : public TzFormDesigner {
 public:
  explicit TLayoutDesigner(TComponent* owner) : TzFormDesigner(owner) {}
  std::vector<Integer> Commands;
  // Records each layout command code instead of carrying it out, so tests can see which menu entry
  // ran which command.
  void ExecuteLayoutCommand(Integer code) override { Commands.push_back(code); }
};

// A component editor with two verbs. Verb 1 always throws, and Edit throws when Fail is set, so
// tests can check that failures are swallowed.
class TTestEditor : public IComponentEditor {
 public:
  explicit TTestEditor(std::vector<std::string>* log) : Log(log) {}
  // Points at the fixture's EditorLog; the editor does not own it.
  std::vector<std::string>* Log;
  Integer GetVerbCount() override { return 2; }
  // Index 0 gives the first verb and any other index gives Break.
  String GetVerb(Integer index) override { return index == 0 ? "Edit Items..." : "Break"; }
  void ExecuteVerb(Integer index) override {
    Log->push_back("ExecuteVerb " + std::to_string(index));
    if (index == 1) throw Exception("verb failed");
  }
  void PrepareItem(Integer index, TMenuItemWrapper* item) override {
    Log->push_back("PrepareItem " + std::to_string(index) + " " + item->Caption());
  }
  void Edit() override {
    Log->push_back("Edit");
    if (Fail) throw Exception("edit failed");
  }
  bool Fail = false;
};

class LocalMenuTest : public DesignerRulesTest {
 protected:
  void SetUp() override {
    DesignerRulesTest::SetUp();
    // The base designer is freed and replaced by an unowned TLayoutDesigner. Designer then points
    // at it, so the shared fixture code drives the new one.
    delete Designer;
    Layout = new TLayoutDesigner(nullptr);
    Designer = Layout;
  }
  void TearDown() override {
    // Removing the factory keeps later tests from seeing this fixture's editors.
    SetComponentEditorProc(nullptr);
    DesignerRulesTest::TearDown();
  }
  void EditorsForButtons() {
    SetComponentEditorProc([this](TComponent* c, IDesigner*) -> std::shared_ptr<IComponentEditor> {
      // Only buttons get an editor. The form and the timer get none, so their menus carry no
      // verbs.
      if (!dynamic_cast<TDsnButton*>(c)) return nullptr;
      return std::make_shared<TTestEditor>(&EditorLog);
    });
  }
  std::vector<String> Captions(TMenuItem* items) const {
    std::vector<String> result;
    for (Integer i = 0; i < items->Count(); ++i) result.push_back(items->Items(i)->Caption());
    return result;
  }
  std::vector<String> Shown(const String& click = "") {
    // Queues the caption the popup should pick before the menu opens; an empty caption picks
    // nothing. The captions are read from the host's PopupMenu when one is set, otherwise from the
    // designer's own menu.
    ModalSeam::QueueMenuItem(click);
    Designer->ShowLocalMenu(10, 10);
    TPopupMenu* menu = Designer->PopupMenu() ? Designer->PopupMenu() : Designer->InternalMenu();
    return Captions(menu->Items());
  }
  TLayoutDesigner* Layout = nullptr;
  std::vector<std::string> EditorLog;
};

struct FilterCase {
  const char* Name;
  TLocalMenuFilters Filter;
  std::vector<String> Expected;
};

class LocalMenuFilters : public LocalMenuTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(LocalMenuFilters, ShowTheirGroupsInOrder) {
  EditorsForButtons();
  Activate();
  // Selecting Button1 makes its editor verbs appear in the module group.
  Designer->SelectSingle(Button1);
  Designer->SetPopupMenuFilter(GetParam().Filter);
  EXPECT_EQ(Shown(), GetParam().Expected);
}

// The full list merges the groups: verbs and a separator first, then component and designer
// entries in one menu order, so Align to Grid from the component group comes before Bring to
// Front. The second separator appears only when every group is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalMenuFilters,
    ::testing::Values(
        FilterCase{"All",
                   {lmModule, lmComponent, lmDesigner},
                   {"Edit Items...", "Break", "-", "Align to Grid", "Bring to Front",
                    "Send to Back", "-", "Align...", "Size...", "Scale...", "Tab Order...",
                    "Creation Order...", "Flip Children"}},
        FilterCase{"ModuleOnly", {lmModule}, {"Edit Items...", "Break", "-"}},
        FilterCase{"Component", {lmComponent}, {"Align to Grid", "Align...", "Creation Order..."}},
        FilterCase{"Designer",
                   {lmDesigner},
                   {"Bring to Front", "Send to Back", "Size...", "Scale...", "Tab Order...",
                    "Flip Children"}},
        FilterCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LocalMenuTest, EntriesRunTheLayoutCommands) {
  Activate();
  Shown("Bring to Front");
  Shown("Flip Children/Selected");
  Shown("Creation Order...");
  // Bring to Front runs code 1, the Selected entry under Flip Children runs 9, and Creation
  // Order... runs 7.
  EXPECT_EQ(Layout->Commands, (std::vector<Integer>{1, 9, 7}));
  TMenuItem* items = Designer->InternalMenu()->Items();
  EXPECT_EQ(items->Find("Align to Grid")->ImageIndex(), 0);
  EXPECT_EQ(items->Find("Creation Order...")->ImageIndex(), 7);
}

TEST_F(LocalMenuTest, ComponentEditorVerbsComeFirst) {
  EditorsForButtons();
  Activate();
  Designer->SelectSingle(Button1);
  std::vector<String> shown = Shown("Edit Items...");
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ((std::vector<String>{shown[0], shown[1], shown[2], shown[3]}),
            (std::vector<String>{"Edit Items...", "Break", "-", "Align to Grid"}));
  // Clicking verb 0 runs it only after both verbs were prepared. The button under the menu becomes
  // MenuComponent and the popup's PopupComponent.
  EXPECT_EQ(Designer->MenuComponent(), Button1);
  EXPECT_EQ(Designer->InternalMenu()->PopupComponent(), Button1);
  EXPECT_EQ(EditorLog, (std::vector<std::string>{"PrepareItem 0 Edit Items...",
                                                 "PrepareItem 1 Break", "ExecuteVerb 0"}));
  EditorLog.clear();
  EXPECT_NO_THROW(Shown("Break")) << "a failing verb is swallowed";
  EXPECT_EQ(EditorLog.back(), "ExecuteVerb 1");

  // Several selected: no component under the menu, no verbs.
  Designer->SelectAllComponents();
  shown = Shown();
  EXPECT_EQ(shown.front(), "Align to Grid");
  EXPECT_EQ(Designer->MenuComponent(), nullptr);
}

// A host PopupMenu gets only the editor verbs and a separator placed ahead of its own items.
TEST_F(LocalMenuTest, TheHostMenuGetsOnlyTheVerbs) {
  EditorsForButtons();
  TPopupMenu host(nullptr);
  auto* own = new TMenuItem(&host);
  own->SetCaption("Host item");
  host.Items()->Add(own);
  Designer->SetPopupMenu(&host);
  Activate();
  Designer->SelectSingle(Button1);
  EXPECT_EQ(Shown(), (std::vector<String>{"Edit Items...", "Break", "-", "Host item"}));
  EXPECT_EQ(Shown(), (std::vector<String>{"Edit Items...", "Break", "-", "Host item"}))
      << "no duplicates";
  Designer->EmptySelection();
  EXPECT_EQ(Shown(), (std::vector<String>{"Host item"})) << "the form has no editor";
  // The host menu is detached before it, a local, goes out of scope.
  Designer->SetPopupMenu(nullptr);
}

TEST_F(LocalMenuTest, ADataModuleRootShowsNoDesignerEntries) {
  auto* dm = new TDataModule(nullptr);
  dm->SetName("DataModule1");
  Designer->SetTarget(dm);
  Designer->SetActive(true);
  // A data module root shows only the component group's entries.
  EXPECT_EQ(Shown(), (std::vector<String>{"Align to Grid", "Align...", "Creation Order..."}));
  // The designer is deactivated before the module it targets is freed.
  Designer->SetActive(false);
  delete dm;
}

TEST_F(LocalMenuTest, ReadOnlyShowsNoMenu) {
  Activate();
  Designer->SetReadOnly(true);
  Designer->ShowLocalMenu(10, 10);
  Form->Show();
  // Under ReadOnly, neither ShowLocalMenu nor a right click on a control opens a popup.
  Button1->Perform(WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam({2, 2}));
  EXPECT_TRUE(ModalSeam::Log().empty()) << "no popup was requested";
}

TEST_F(LocalMenuTest, ARightClickSelectsThenOpensTheMenu) {
  Activate();
  Form->Show();
  ModalSeam::QueueMenuItem("Send to Back");
  // The right click first selects the clicked control, then opens the menu at the click point
  // converted to screen coordinates. The queued Send to Back runs code 2.
  Button2->Perform(WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam({2, 2}));
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Button2}));
  EXPECT_EQ(Layout->Commands, (std::vector<Integer>{2}));
  TPoint expected = Button2->ClientToScreen({2, 2});
  EXPECT_EQ(Designer->InternalMenu()->PopupPoint(), expected);
  // A right click on the empty form with one control selected empties the selection.
  ModalSeam::QueueMenuItem("");
  Form->Perform(WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam({300, 200}));
  EXPECT_TRUE(Designer->Selection().empty());
}

}  // namespace
