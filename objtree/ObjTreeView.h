// The object tree view: a tree control that shows the sprig tree of the
// designed root and keeps it in step with the designer. Selecting nodes
// selects in the designer and the other way round; inserted, deleted and
// changed components update the nodes on a posted message (only the nodes
// whose sprigs changed are touched); dragging a node onto another
// re-parents a control or reorders a collection item.
#pragma once

#include <set>

#include "objtree/TreeIntf.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "registry/DesignerManager.h"

class TzCustomFormDesigner;
class TPopupMenu;
class TMenuItem;

using TCreateSprigNodeEvent = TEvent<TObject*, TSprig*, String&, bool&>;

// The private message that runs a deferred refresh of the nodes.
inline constexpr Cardinal WM_OBJTREE_REFRESH = WM_USER + 1;

class TCustomDesignerObjTree : public TCustomTreeView,
                               public IDesignerListener,
                               public ISprigDesigner {
  DECLARE_CLASS(TCustomDesignerObjTree, TCustomTreeView)
 public:
  explicit TCustomDesignerObjTree(TComponent* owner);
  ~TCustomDesignerObjTree() override;

  // The designer the view is tied to; without one it follows the designer
  // manager's current designer.
  TzCustomFormDesigner* Designer() const { return FDesigner; }
  void SetDesigner(TzCustomFormDesigner* value);
  // The designer the tree is built for now (nullptr when empty).
  IDesigner* BoundDesigner() const { return FBoundDesigner; }
  TRootSprig* RootSprig() const { return FRootSprig; }
  TComponent* RootComponent() const { return FRootComponent; }
  // The sprig of a node (nullptr for none).
  static TSprig* SprigOf(const TTreeNode* node);
  // The sprig of the selected node.
  TSprig* SelectedSprig() const { return SprigOf(Selected()); }
  // Binds to the designer again (see the rules in the source).
  void Bind();
  // Runs the refresh now (what the posted message does).
  void RebuildNodes();
  bool RefreshPending() const { return FRefreshPosted; }

  // ---- Verbs of the selected node's sprig
  Integer VerbCount();
  String Verb(Integer index);
  void ExecuteVerb(Integer index);
  bool CanMove(bool up);
  void Move(bool up);
  // Inserts the selected sprig's verbs at the top of a popup menu.
  void AddVerbsToMenu(TPopupMenu* menu);

  TCreateSprigNodeEvent OnCreateSprigNode;

  // ---- IDesignerListener
  void ItemDeleted(IDesigner* designer, TPersistent* item) override;
  void ItemInserted(IDesigner* designer, TPersistent* item) override;
  void ItemsModified(IDesigner* designer) override;
  void SelectionUpdated(IDesigner* designer, const TDesignerSelections& selection) override;
  void DesignerOpened(IDesigner* designer, bool resurrecting) override;
  void DesignerClosed(IDesigner* designer, bool goingDormant) override;

  // ---- ISprigDesigner
  TCustomTreeView* GetTreeView() override { return this; }
  void BeforeItemsModified() override { FRebuilding = true; }
  void AfterItemsModified() override { FRebuilding = false; }
  TRootSprig* GetRootSprig() override { return FRootSprig; }
  void SetRootSprig(TRootSprig* sprig) override;
  bool ViewDestroying() override { return IsDestroying(); }

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Loaded() override;
  void Change(TTreeNode* node) override;
  void Dispatch(TMessage& message) override;
  void CreateWndFinished() override;
  void DblClick() override;
  void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
  void DragDrop(TObject* source, Integer x, Integer y) override;

 private:
  // A notification about another designer than the tied one.
  bool Ignores(IDesigner* designer) const { return FDesigner && designer != BoundOrTied(); }
  IDesigner* BoundOrTied() const;
  void PostRefresh();
  // Brings the nodes in line with the sprigs; true when nodes were made.
  void SyncChildren(TSprig* sprig);
  TTreeNode* MakeNode(TSprig* sprig, TTreeNode* parentNode, TTreeNode* after);
  void PlaceNode(TTreeNode* node, TTreeNode* parentNode, TTreeNode* after);
  // Text paths of expanded nodes ("Form1\Panel1").
  static String NodePath(const TTreeNode* node);
  void RememberExpansion();
  void RestoreExpansion();
  void FollowDesignerSelection();
  void SelectItems(const TDesignerSelections& selection);
  // The sprig dragged from this view (the selected node's), else nullptr.
  TSprig* DraggedSprig(TObject* source) const;
  void MenuVerbClick(TObject* sender);

  TzCustomFormDesigner* FDesigner = nullptr;
  IDesigner* FBoundDesigner = nullptr;
  TRootSprig* FRootSprig = nullptr;
  TComponent* FRootComponent = nullptr;
  bool FRebuilding = false;
  bool FSelectionSync = false;
  bool FRefreshPosted = false;
  // A refresh asked for while the tree had no window.
  bool FRefreshOnCreate = false;
  std::set<String> FExpandedPaths;
};

// The published tree: multi-select on, selection kept visible, sorted by text.
class TDesignerObjTree : public TCustomDesignerObjTree {
  DECLARE_CLASS(TDesignerObjTree, TCustomDesignerObjTree)
 public:
  explicit TDesignerObjTree(TComponent* owner);
};
