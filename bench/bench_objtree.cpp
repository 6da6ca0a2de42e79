// The object tree on a designed form of 1,000 controls (50 panels of 19
// buttons). Building the tree from scratch against adding 1,000 plain nodes
// to a tree view in one batch; goal under 50 ms ("x_goal" below 1). One
// change (a control inserted, deleted, or moved to another panel) updating
// the tree against the same full build; goal under 5 ms, and the nodes of
// the other controls are kept (the benchmark fails otherwise).
#include <benchmark/benchmark.h>

#include "app/ProgramSetup.h"
#include "bench/BenchRatio.h"
#include "designer/FormDesigner.h"
#include "objtree/ObjTreeView.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

constexpr double kBuildGoalMs = 50;
constexpr double kChangeGoalMs = 5;

struct Scene {
  TForm* Host;
  TDesignerObjTree* Tree;
  TForm* Form;
  TzFormDesigner* Designer;
  std::vector<TPanel*> Panels;
};

Scene& TheScene() {
  static Scene* scene = [] {
    Application->Initialize();
    RegisterDesignerProgram();
    auto* s = new Scene;
    s->Form = new TForm(nullptr);
    s->Form->SetName("Form1");
    s->Form->SetBounds(0, 0, 1200, 800);
    int n = 0;
    for (int p = 0; p < 50; ++p) {
      auto* panel = new TPanel(s->Form);
      panel->SetName("Panel" + std::to_string(p + 1));
      panel->SetParent(s->Form);
      panel->SetBounds((p % 10) * 120, (p / 10) * 160, 118, 158);
      s->Panels.push_back(panel);
      for (int b = 0; b < 19; ++b) {
        auto* button = new TButton(s->Form);
        button->SetName("Button" + std::to_string(++n));
        button->SetParent(panel);
        button->SetBounds(4, b * 8, 100, 8);
      }
    }
    s->Host = new TForm(nullptr);
    s->Host->SetBounds(0, 0, 300, 700);
    s->Tree = new TDesignerObjTree(s->Host);
    s->Tree->SetParent(s->Host);
    s->Tree->SetAlign(alClient);
    s->Tree->SetSortType(stNone);
    s->Host->Show();
    s->Designer = new TzFormDesigner(nullptr);
    s->Designer->SetTarget(s->Form);
    s->Designer->SetActive(true);
    TestInput::Flush();
    s->Tree->RebuildNodes();
    return s;
  }();
  return *scene;
}

void FullBuild(Scene& s) {
  s.Tree->SetRootSprig(nullptr);
  s.Tree->Bind();
}

void PlainNodes(TTreeView* view) {
  view->Items()->BeginUpdate();
  view->Items()->Clear();
  TTreeNode* root = view->Items()->AddChild(nullptr, "Form1");
  for (int p = 0; p < 50; ++p) {
    TTreeNode* panel = view->Items()->AddChild(root, "Panel");
    for (int b = 0; b < 19; ++b) view->Items()->AddChild(panel, "Button");
  }
  view->Items()->EndUpdate();
}

void BM_BuildTreeOf1000Controls(benchmark::State& state) {
  Scene& s = TheScene();
  auto* plain = new TTreeView(s.Host);
  plain->SetParent(s.Host);
  RunWithBaseline(
      state, [plain] { PlainNodes(plain); }, 5, [&s] { FullBuild(s); });
  state.counters["x_goal"] = state.counters["ms"] / kBuildGoalMs;
  state.counters["nodes"] = s.Tree->Items()->Count();
  delete plain;
}
BENCHMARK(BM_BuildTreeOf1000Controls)->Unit(benchmark::kMillisecond)->Iterations(10);

// One change and the tree's update of it (the posted refresh run at once).
void BM_OneChangeUpdatesTheTree(benchmark::State& state) {
  Scene& s = TheScene();
  FullBuild(s);
  int step = 0;
  TTreeNode* kept = nullptr;
  bool rebuilt = false;
  TButton* inserted = nullptr;
  RunWithBaseline(
      state, [&s] { FullBuild(s); }, 3,
      [&] {
        switch (step++ % 3) {
          case 0:  // insert
            inserted = new TButton(s.Form);
            inserted->SetName("Added" + std::to_string(step));
            inserted->SetParent(s.Panels[49]);
            s.Tree->ItemInserted(s.Designer, inserted);
            break;
          case 1:  // move to another panel
            inserted->SetParent(s.Panels[1]);
            s.Tree->ItemsModified(s.Designer);
            break;
          default:  // delete
            delete inserted;
            inserted = nullptr;
            break;
        }
        s.Tree->RebuildNodes();
        // The node of an untouched panel stays the same node.
        TTreeNode* node = s.Tree->RootSprig()->Find(s.Panels[0], true)->TreeNode();
        if (kept && node != kept) rebuilt = true;
        kept = node;
      });
  state.counters["x_goal"] = state.counters["ms"] / kChangeGoalMs;
  if (rebuilt || s.Tree->Items()->Count() < 1001) state.SkipWithError("a change rebuilt the tree");
}
BENCHMARK(BM_OneChangeUpdatesTheTree)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
