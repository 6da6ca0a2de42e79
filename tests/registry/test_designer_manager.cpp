// The designer manager: current designer, listeners and their broadcasts,
// arming, and the host queries that stop at the first answer.
#include <functional>

#include "RegistryFixture.h"

namespace {

class DesignerManagerTest : public RegistryTest {
 protected:
  TDesignerManager Manager;
  std::vector<std::string> Log;
  TRecordingListener First{"first", &Log};
  TRecordingListener Second{"second", &Log};
  TFakeDesigner Designer;

  void AddBoth() {
    Manager.AddListener(static_cast<IDesignerListener*>(&First));
    Manager.AddListener(static_cast<IDesignerListener*>(&Second));
  }
};

// Adding the same object through IDesignerListener and IPaletteNotify leaves one listener, and
// removing it through IDesignerHostListener leaves none, so the manager matches listeners by
// object, not by the interface pointer passed in.
TEST_F(DesignerManagerTest, AListenerIsHeldOnce) {
  Manager.AddListener(static_cast<IDesignerListener*>(&First));
  Manager.AddListener(static_cast<IPaletteNotify*>(&First));
  EXPECT_EQ(Manager.ListenerCount(), 1);
  // A single log line shows the listener held once is also called once per broadcast.
  Manager.NotifyItemsModified(&Designer);
  EXPECT_EQ(Log, (std::vector<std::string>{"first: ItemsModified"}));
  Manager.RemoveListener(static_cast<IDesignerHostListener*>(&First));
  EXPECT_EQ(Manager.ListenerCount(), 0);
}

TEST_F(DesignerManagerTest, SettingTheCurrentDesignerAnnouncesItsSelection) {
  AddBoth();
  TComponent item(nullptr);
  Designer.Selection.Add(&item);
  // Each event reaches every listener before the next starts: DesignerOpened (with false), then
  // SelectionUpdated with the selection's count of 1, then ActiveDesignerChanged, each in the
  // order the listeners were added.
  Manager.SetCurrentDesigner(&Designer);
  EXPECT_EQ(Manager.CurrentDesigner(), &Designer);
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "first: DesignerOpened false", "second: DesignerOpened false", "first: SelectionUpdated 1",
                     "second: SelectionUpdated 1", "first: ActiveDesignerChanged", "second: ActiveDesignerChanged"}));

  // The same designer again: nothing is sent.
  Log.clear();
  // Setting the designer that is already current sends no broadcast at all.
  Manager.SetCurrentDesigner(&Designer);
  EXPECT_TRUE(Log.empty());

  // None: only the host listeners hear of it.
  Manager.SetCurrentDesigner(nullptr);
  // Clearing to nullptr sends neither DesignerOpened nor SelectionUpdated, only
  // ActiveDesignerChanged.
  EXPECT_EQ(Log, (std::vector<std::string>{"first: ActiveDesignerChanged", "second: ActiveDesignerChanged"}));
}

// Name labels the generated test, Send drives one broadcast on the manager, and Swallowed says
// whether a listener's exception is caught so that later listeners still run.
struct BroadcastCase {
  const char* Name;
  std::function<void(TDesignerManager&, IDesigner*)> Send;
  bool Swallowed;
};

// Parameterised form of the fixture; each BroadcastCase in the instantiation below runs
// AFailingListener once.
class BroadcastErrors : public DesignerManagerTest, public ::testing::WithParamInterface<BroadcastCase> {};

// The six designer notifications reach every listener even when one of
// them fails; every other broadcast stops with the error.
TEST_P(BroadcastErrors, AFailingListener) {
  const BroadcastCase& c = GetParam();
  AddBoth();
  // First is added before Second, so the failing listener is always called first and Second shows
  // whether the broadcast went on.
  First.Fail = true;
  if (c.Swallowed) {
    EXPECT_NO_THROW(c.Send(Manager, &Designer));
    // rfind(prefix, 0) == 0 is a starts-with test: two lines, the second from Second, means
    // First's failure was caught and the broadcast continued.
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[1].rfind("second: ", 0), 0u) << Log[1];
  } else {
    // Not swallowed: the Exception leaves Send, and only First's line is logged because Second is
    // never reached.
    EXPECT_THROW(c.Send(Manager, &Designer), Exception);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].rfind("first: ", 0), 0u);
  }
}

// A function-local static lives for the whole run, so the item lambdas below can pass a pointer
// that stays valid in every generated test.
TComponent* Item() {
  static TComponent item(nullptr);
  return &item;
}

// The six designer notifications are expected to be swallowed; the armed-class, registry and
// register-component broadcasts are not. The last lambda names each generated test after its Name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BroadcastErrors,
    ::testing::Values(
        BroadcastCase{"Opened", [](TDesignerManager& m, IDesigner* d) { m.NotifyDesignerOpened(d, false); }, true},
        BroadcastCase{"Closed", [](TDesignerManager& m, IDesigner* d) { m.NotifyDesignerClosed(d, false); }, true},
        BroadcastCase{"Inserted", [](TDesignerManager& m, IDesigner* d) { m.NotifyItemInserted(d, Item()); }, true},
        BroadcastCase{"Deleted", [](TDesignerManager& m, IDesigner* d) { m.NotifyItemDeleted(d, Item()); }, true},
        BroadcastCase{"Modified", [](TDesignerManager& m, IDesigner* d) { m.NotifyItemsModified(d); }, true},
        BroadcastCase{"Selection",
                      [](TDesignerManager& m, IDesigner* d) { m.NotifySelectionChanged(d, TDesignerSelections{}); },
                      true},
        BroadcastCase{"ArmedClass", [](TDesignerManager& m, IDesigner*) { m.NotifyArmedClassChanged(); }, false},
        BroadcastCase{"Registry", [](TDesignerManager& m, IDesigner*) { m.NotifyRegistryChanged(); }, false},
        BroadcastCase{"RegisterComponent",
                      [](TDesignerManager& m, IDesigner*) {
                        // QueryRegisterComponent takes page and accept as in-out arguments, so
                        // they must be named variables.
                        String page = "Standard";
                        bool accept = true;
                        m.QueryRegisterComponent(TComponent::StaticClass(), page, accept);
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The listeners are added after the designer is set, so only the change to nullptr reaches them
// and First throws on ActiveDesignerChanged.
TEST_F(DesignerManagerTest, ActiveDesignerChangedPropagatesAnError) {
  Manager.SetCurrentDesigner(&Designer);
  AddBoth();
  First.Fail = true;
  EXPECT_THROW(Manager.SetCurrentDesigner(nullptr), Exception);
  EXPECT_EQ(Manager.CurrentDesigner(), nullptr) << "the designer is changed before the listeners hear of it";
}

TEST_F(DesignerManagerTest, ArmingNoneWhileStickyClearsSticky) {
  // Only the palette interface is registered, so Log records only the palette notifications and
  // its size counts them.
  Manager.AddListener(static_cast<IPaletteNotify*>(&First));
  Manager.SetArmedClass(TComponent::StaticClass());
  Manager.SetSticky(true);
  EXPECT_EQ(Log.size(), 2u) << "arming and sticking each announce the armed class";
  Manager.SetSticky(true);
  Manager.SetArmedClass(TComponent::StaticClass());
  // Repeating SetSticky(true) and the same armed class adds no line to the two already logged.
  EXPECT_EQ(Log.size(), 2u) << "unchanged values announce nothing";

  Manager.DisarmUnlessSticky();
  EXPECT_EQ(Manager.ArmedClass(), TComponent::StaticClass()) << "sticky keeps the class armed";
  // Arming nullptr also clears Sticky, so the DisarmUnlessSticky at the end really disarms.
  Manager.SetArmedClass(nullptr);
  EXPECT_FALSE(Manager.Sticky());
  EXPECT_EQ(Manager.ArmedClass(), nullptr);
  Manager.SetArmedClass(TComponent::StaticClass());
  Manager.DisarmUnlessSticky();
  EXPECT_EQ(Manager.ArmedClass(), nullptr);
}

// An insert needs both an armed class and a current designer; missing either, the call does
// nothing and the class stays armed.
TEST_F(DesignerManagerTest, InsertArmedClassUsesTheCurrentDesignerAndDisarms) {
  Manager.InsertArmedClass();  // nothing armed, no designer: nothing happens
  Manager.SetArmedClass(TComponent::StaticClass());
  Manager.InsertArmedClass();
  EXPECT_EQ(Manager.ArmedClass(), TComponent::StaticClass()) << "no designer: stays armed";
  Manager.SetCurrentDesigner(&Designer);
  Manager.InsertArmedClass();
  // The fake designer records the call: the armed class, an all-zero rectangle and no parent.
  EXPECT_EQ(Designer.Calls.back(), "InsertNewComponent TComponent 0,0,0,0 noparent");
  // A completed insert disarms, as Sticky was never set in this test.
  EXPECT_EQ(Manager.ArmedClass(), nullptr);
}

TEST_F(DesignerManagerTest, RouteKeyDownStopsAtTheListenerThatConsumesTheKey) {
  AddBoth();
  TRecordingListener third("third", &Log);
  // third is added after First and Second, so it is last in order and is never reached once Second
  // consumes the key.
  Manager.AddListener(static_cast<IDesignerHostListener*>(&third));
  Second.ConsumeKey = true;
  Word key = VK_DELETE;
  Manager.RouteKeyDown(nullptr, key, {});
  // The consuming listener zeroes the key, and third logs nothing; 46 is the key code as the
  // listeners record it.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"first: DesignerKeyDown 46", "second: DesignerKeyDown 46"}));

  Log.clear();
  WideChar ch = u'a';
  // Second.ConsumeKey also ends the key-press route after Second; 97 is the character's code as
  // logged.
  Manager.RouteKeyPress(&Designer, ch);
  EXPECT_EQ(Log, (std::vector<std::string>{"first: DesignerKeyPress 97", "second: DesignerKeyPress 97"}));
  // third lives on this test's stack and the fixture's Manager outlives it, so it is removed
  // before the test returns.
  Manager.RemoveListener(static_cast<IDesignerHostListener*>(&third));
}

TEST_F(DesignerManagerTest, QueriesStopAtTheFirstAnswer) {
  AddBoth();
  TPoint origin{7, 7};
  // With no listener answering, the point is reset to (0, 0) instead of keeping its (7, 7).
  Manager.GetWorkspaceOrigin(origin);
  EXPECT_EQ(origin, (TPoint{0, 0})) << "the point starts at (0, 0)";
  Log.clear();
  First.AnswerOrigin = true;
  First.Origin = {30, 40};
  Second.AnswerOrigin = true;
  Second.Origin = {1, 1};
  // First answers, so Second is not asked: one log line and First's (30, 40).
  EXPECT_EQ(Manager.WorkspaceOrigin(), (TPoint{30, 40}));
  EXPECT_EQ(Log, (std::vector<std::string>{"first: GetWorkspaceOrigin"}));

  Log.clear();
  TComponent a(nullptr), b(nullptr);
  First.Globals = {&a};
  Second.Globals = {&b};
  Second.AnswerGlobals = true;
  std::vector<TComponent*> list;
  Manager.GetGlobalComponents(nullptr, list);
  // First appends &a without answering, so the query goes on to Second, which appends &b and
  // answers.
  EXPECT_EQ(list, (std::vector<TComponent*>{&a, &b})) << "first did not answer, second did";
}

// The register query asks every listener, each seeing the page and accept flag the one before it
// left: First sets the page to Mine and Second refuses.
TEST_F(DesignerManagerTest, RegisterQueryAsksEveryListener) {
  AddBoth();
  First.NewPage = "Mine";
  Second.Refuse = true;
  String page = "Standard";
  bool accept = true;
  Manager.QueryRegisterComponent(TComponent::StaticClass(), page, accept);
  EXPECT_EQ(page, "Mine");
  EXPECT_FALSE(accept);
  EXPECT_EQ(Log.size(), 2u);
}

// A listener that removes another listener while a broadcast runs: the
// removed one is not called afterwards.
class TRemovingListener : public IDesignerListener {
 public:
  // Set by the test before the listener is added; ItemsModified calls through both, so neither may
  // stay null then.
  TDesignerManager* Manager = nullptr;
  IInterface* Victim = nullptr;
  void ItemDeleted(IDesigner*, TPersistent*) override {}
  void ItemInserted(IDesigner*, TPersistent*) override {}
  // Removes Victim from inside the broadcast that is calling this listener.
  void ItemsModified(IDesigner*) override { Manager->RemoveListener(Victim); }
  void SelectionUpdated(IDesigner*, const TDesignerSelections&) override {}
  void DesignerOpened(IDesigner*, bool) override {}
  void DesignerClosed(IDesigner*, bool) override {}
};

TEST_F(DesignerManagerTest, AListenerRemovedDuringABroadcastIsNotCalled) {
  TRemovingListener remover;
  remover.Manager = &Manager;
  remover.Victim = static_cast<IDesignerListener*>(&First);
  // remover is added before First, so the removal happens before First's turn in the same
  // broadcast; Log stays empty and only remover is left.
  Manager.AddListener(&remover);
  Manager.AddListener(static_cast<IDesignerListener*>(&First));
  Manager.NotifyItemsModified(&Designer);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Manager.ListenerCount(), 1);
}

}  // namespace
