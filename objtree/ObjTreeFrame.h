// The object tree frame: the tree with a small tool bar (add by the
// selected node's verbs, delete, move up and down), the pictures of the
// sprigs (with their ghost pictures) and a context menu with the edit
// actions, the node's verbs and the component editor's verbs.
#pragma once

#include "objtree/ObjTreeView.h"
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TImageList;
class TToolBar;
class TToolButton;

class TObjectTreeFrame : public TFrame {
  DECLARE_CLASS(TObjectTreeFrame, TFrame)
 public:
  explicit TObjectTreeFrame(TComponent* owner);

  TDesignerObjTree* ObjectTree() const { return FObjectTree; }
  TToolBar* ToolBar = nullptr;
  TToolButton* AddButton = nullptr;
  TToolButton* DelButton = nullptr;
  TToolButton* MoveUpButton = nullptr;
  TToolButton* MoveDownButton = nullptr;
  TActionList* Actions = nullptr;
  TAction* actDelete = nullptr;
  TAction* actMoveUp = nullptr;
  TAction* actMoveDown = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TPopupMenu* AddPopup = nullptr;
  TMenuItem* EditItem = nullptr;
  TImageList* ObjectTreeImages = nullptr;
  TImageList* ActionImages = nullptr;

  // Brings the buttons' enabled states up to date (the actions also update
  // themselves when the application is idle).
  void UpdateButtons();
  void AddButtonClick(TObject* sender);

 private:
  TMenuItem* NewItem(TMenuItem* parent, const String& caption, Integer tag,
                     const TNotifyEvent& onClick);
  void PopupMenuPopup(TObject* sender);
  void TreeContextPopup(TObject* sender, TPoint mousePos, bool& handled);
  void EditItemClick(TObject* sender);
  void VerbItemClick(TObject* sender);
  void ComponentVerbClick(TObject* sender);
  void DeleteExecute(TObject* sender);
  void DeleteUpdate(TObject* sender);
  void MoveUpExecute(TObject* sender);
  void MoveDownExecute(TObject* sender);
  void MoveUpdate(TObject* sender);
  void TreeChange(TObject* sender, TTreeNode* node);
  IDesignEditActions* EditActions() const;

  TDesignerObjTree* FObjectTree = nullptr;
  std::shared_ptr<IComponentEditor> FMenuEditor;
};

// Fills an image list with the ten sprig pictures and their ghosts.
void LoadSprigImages(TImageList* images);
