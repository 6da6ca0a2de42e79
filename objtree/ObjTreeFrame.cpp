/*
 * Builds the object tree panel in code: sprig pictures with generated ghost copies, an action list
 * for delete and move, a tool bar, a context menu and the designer object tree, all owned by the
 * frame. Tree changes and the actions' update handlers keep the buttons in step with the selected
 * sprig and the designer's edit state. The context menu is rebuilt at each opening, with the
 * component editor's verbs and the tree's verbs placed above the fixed Edit submenu.
 */
#include "objtree/ObjTreeFrame.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrls.h"

IMPLEMENT_CLASS(TObjectTreeFrame) {}

namespace {
// The ghost pictures: drawn over this colour with every second pixel of
// each row set to it (shifted by one on odd rows); it is their mask colour.
constexpr TColor kGhostColor = static_cast<TColor>(0xFEFFFF);

// The edit action code of each "Edit" item by its tag (Copy comes before Cut).
constexpr Integer kEditCodes[] = {eaUndo, eaRedo, eaCopy, eaCut, eaPaste, eaDelete, eaSelectAll};
// The edit state bit that enables each "Edit" item by its tag.
constexpr TEditStateFlag kEditStates[] = {esCanUndo,  esCanRedo,   esCanCopy,     esCanCut,
                                          esCanPaste, esCanDelete, esCanSelectAll};
}  // namespace

// Each picture is drawn over a bitmap filled with the mask colour, then punched with a
// checkerboard of mask pixels, so the ghost shows half its pixels. Ghosts are appended, so with n
// pictures the ghost of picture i is image n + i.
void LoadSprigImages(TImageList* images) {
  images->SetWidth(16);
  images->SetHeight(16);
  // A failed load leaves the list with no pictures and no ghosts.
  if (!images->GetResource("OBJTREEIL", 16, clFuchsia)) return;
  // The count is read once: each pass adds a ghost, so reading it each time would ghost the ghosts
  // and the loop would not end.
  Integer count = images->Count();
  for (Integer i = 0; i < count; ++i) {
    TBitmap picture;
    images->GetBitmap(i, &picture);
    TBitmap ghost;
    ghost.SetSize(16, 16);
    ghost.Canvas()->Brush()->SetColor(kGhostColor);
    ghost.Canvas()->FillRect(Rect(0, 0, 16, 16));
    ghost.Canvas()->Draw(0, 0, &picture);
    // Row 0 resets x = 0, 2 ... 14 and row 1 resets x = 1, 3 ... 15.
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = y % 2; x < 16; x += 2) ghost.Canvas()->SetPixel(x, y, kGhostColor);
    images->AddMasked(&ghost, kGhostColor);
  }
}

// Image lists come before the actions, buttons, menu and tree that use them, and actions before
// the items bound to them; UpdateButtons runs last because it touches all of these fields.
TObjectTreeFrame::TObjectTreeFrame(TComponent* owner) : TFrame(owner) {
  SetName("ObjectTreeFrame");
  SetBounds(0, 0, 217, 300);
  ObjectTreeImages = new TImageList(this);
  ObjectTreeImages->SetName("ObjectTreeImages");
  LoadSprigImages(ObjectTreeImages);
  ActionImages = new TImageList(this);
  ActionImages->SetName("ActionImages");
  ActionImages->GetResource("OBJTREEACTIONS", 16, clFuchsia);

  Actions = new TActionList(this);
  Actions->SetImages(ActionImages);
  auto action = [this](TAction*& a, const char* name, const char* caption, Integer image,
                       const TNotifyEvent& run, const TNotifyEvent& update) {
    a = new TAction(this);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetHint(caption);
    a->SetImageIndex(image);
    a->SetActionList(Actions);
    a->OnExecute = run;
    a->OnUpdate = update;
  };
  auto ev = [](TMethod m) {
    TNotifyEvent n;
    n.SetMethod(m);
    return n;
  };
  action(actDelete, "actDelete", "Delete", 1,
         ev(MakeMethod<&TObjectTreeFrame::DeleteExecute>(this)),
         ev(MakeMethod<&TObjectTreeFrame::DeleteUpdate>(this)));
  // Both move actions share one update handler that sets both.
  action(actMoveUp, "actMoveUp", "Move Up", 2,
         ev(MakeMethod<&TObjectTreeFrame::MoveUpExecute>(this)),
         ev(MakeMethod<&TObjectTreeFrame::MoveUpdate>(this)));
  action(actMoveDown, "actMoveDown", "Move Down", 3,
         ev(MakeMethod<&TObjectTreeFrame::MoveDownExecute>(this)),
         ev(MakeMethod<&TObjectTreeFrame::MoveUpdate>(this)));

  ToolBar = new TToolBar(this);
  ToolBar->SetName("ToolBar");
  ToolBar->SetParent(this);
  ToolBar->SetAlign(alTop);
  ToolBar->SetFlat(true);
  ToolBar->SetImages(ActionImages);
  ToolBar->SetButtonWidth(23);
  ToolBar->SetButtonHeight(22);
  ToolBar->SetHeight(26);
  ToolBar->SetShowHint(true);
  // A new button goes after the last one.
  auto button = [this](TToolButton*& b, const char* name) {
    b = new TToolButton(this);
    b->SetName(name);
    b->SetParent(ToolBar);
  };
  // The Add button has no action; its click handler runs the single verb or shows a popup of
  // verbs.
  button(AddButton, "AddButton");
  AddButton->SetImageIndex(0);
  AddButton->SetCaption("Add");
  AddButton->SetHint("Add");
  button(DelButton, "DelButton");
  DelButton->SetAction(actDelete);
  button(MoveUpButton, "MoveUpButton");
  MoveUpButton->SetAction(actMoveUp);
  button(MoveDownButton, "MoveDownButton");
  MoveDownButton->SetAction(actMoveDown);
  AddButton->OnClick.SetMethod(MakeMethod<&TObjectTreeFrame::AddButtonClick>(this));

  PopupMenu = new TPopupMenu(this);
  PopupMenu->SetName("PopupMenu");
  PopupMenu->SetImages(ActionImages);
  PopupMenu->OnPopup.SetMethod(MakeMethod<&TObjectTreeFrame::PopupMenuPopup>(this));
  EditItem = NewItem(PopupMenu->Items(), "Edit", 0, {});
  TNotifyEvent edit = ev(MakeMethod<&TObjectTreeFrame::EditItemClick>(this));
  const char* editCaptions[] = {"Undo",  "Redo",   "-", "Copy",      "Cut",
                                "Paste", "Delete", "-", "Select All"};
  // Tags count only real items, so Undo 0, Redo 1, Copy 2, Cut 3, Paste 4, Delete 5, Select All 6,
  // matching the positions in kEditCodes and kEditStates; separators get tag 0 and no handler.
  Integer tag = 0;
  for (const char* caption : editCaptions) {
    bool separator = String(caption) == "-";
    NewItem(EditItem, caption, separator ? 0 : tag, separator ? TNotifyEvent{} : edit);
    if (!separator) ++tag;
  }
  NewItem(PopupMenu->Items(), "-", 0, {});
  // Empty captions are taken from the bound move actions, along with their images and enabled
  // states.
  NewItem(PopupMenu->Items(), "", 0, {})->SetAction(actMoveUp);
  NewItem(PopupMenu->Items(), "", 0, {})->SetAction(actMoveDown);
  AddPopup = new TPopupMenu(this);
  AddPopup->SetName("AddPopup");

  FObjectTree = new TDesignerObjTree(this);
  FObjectTree->SetName("ObjectTree");
  FObjectTree->SetComponentStyle(FObjectTree->ComponentStyle() + csSubComponent);
  FObjectTree->SetParent(this);
  FObjectTree->SetAlign(alClient);
  FObjectTree->SetImages(ObjectTreeImages);
  FObjectTree->SetPopupMenu(PopupMenu);
  FObjectTree->OnContextPopup.SetMethod(MakeMethod<&TObjectTreeFrame::TreeContextPopup>(this));
  FObjectTree->OnChange.SetMethod(MakeMethod<&TObjectTreeFrame::TreeChange>(this));
  UpdateButtons();
}

TMenuItem* TObjectTreeFrame::NewItem(TMenuItem* parent, const String& caption, Integer tag,
                                     const TNotifyEvent& onClick) {
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  item->SetTag(tag);
  item->OnClick = onClick;
  parent->Add(item);
  return item;
}

// Null when no designer is bound or the designer lacks edit actions; callers then treat every edit
// action as unavailable.
IDesignEditActions* TObjectTreeFrame::EditActions() const {
  return dynamic_cast<IDesignEditActions*>(FObjectTree->BoundDesigner());
}

void TObjectTreeFrame::UpdateButtons() {
  AddButton->SetEnabled(FObjectTree->VerbCount() > 0);
  DeleteUpdate(actDelete);
  MoveUpdate(actMoveUp);
  MoveUpdate(actMoveDown);
}

void TObjectTreeFrame::TreeChange(TObject*, TTreeNode*) {
  UpdateButtons();
}

// With one verb it runs at once; with several, the Add popup is refilled from the current
// selection on each click, each item's tag being its verb index. The popup opens below the clicked
// control's lower-left corner, or at the mouse pointer for any other sender.
void TObjectTreeFrame::AddButtonClick(TObject* sender) {
  Integer count = FObjectTree->VerbCount();
  if (count == 0) return;
  if (count == 1) {
    FObjectTree->ExecuteVerb(0);
    return;
  }
  while (AddPopup->Items()->Count() > 0) delete AddPopup->Items()->Items(0);
  for (Integer i = 0; i < count; ++i)
    NewItem(AddPopup->Items(), FObjectTree->Verb(i), i, [this] {
      TNotifyEvent n;
      n.SetMethod(MakeMethod<&TObjectTreeFrame::VerbItemClick>(this));
      return n;
    }());
  TPoint at;
  if (auto* control = dynamic_cast<TControl*>(sender))
    at = control->ClientToScreen({0, control->Height()});
  else
    GetCursorPos(at);
  AddPopup->Popup(at.X, at.Y);
}

void TObjectTreeFrame::VerbItemClick(TObject* sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) FObjectTree->ExecuteVerb(item->Tag());
}

void TObjectTreeFrame::TreeContextPopup(TObject*, TPoint, bool& handled) {
  // Without a tree the menu does not open.
  if (!FObjectTree->RootSprig()) handled = true;
}

// After an opening the menu reads: component editor verbs, a separator, the sprig's verbs, a
// separator, Edit, a separator, Move Up, Move Down; each verb group and its separator appear only
// when there are verbs.
void TObjectTreeFrame::PopupMenuPopup(TObject*) {
  TMenuItem* items = PopupMenu->Items();
  // Items above "Edit" are left from the last opening.
  while (items->Count() > 0 && items->Items(0) != EditItem) delete items->Items(0);
  IDesignEditActions* actions = EditActions();
  // Without edit actions the state is empty, so every Edit item is disabled.
  TEditState state = actions ? actions->QueryEditState() : TEditState{};
  for (Integer i = 0; i < EditItem->Count(); ++i) {
    TMenuItem* item = EditItem->Items(i);
    if (item->Caption() == "-") continue;
    item->SetEnabled(state.Contains(kEditStates[item->Tag()]));
  }
  FObjectTree->AddVerbsToMenu(PopupMenu);
  // The component editor's verbs of the designer's selected component.
  IDesigner* designer = FObjectTree->BoundDesigner();
  TSprig* sprig = FObjectTree->SelectedSprig();
  TComponent* component = sprig ? sprig->ItemComponent() : nullptr;
  // The editor is kept in a field so ComponentVerbClick can reach it after the menu closes; the
  // next opening replaces it.
  FMenuEditor = component && designer ? GetComponentEditor(component, designer) : nullptr;
  if (!FMenuEditor || FMenuEditor->GetVerbCount() == 0) return;
  auto* line = new TMenuItem(this);
  line->SetCaption("-");
  items->Insert(0, line);
  // Inserting at the top from the last verb backwards leaves verb 0 first.
  for (Integer i = FMenuEditor->GetVerbCount() - 1; i >= 0; --i) {
    auto* item = new TMenuItem(this);
    item->SetCaption(FMenuEditor->GetVerb(i));
    item->SetTag(i);
    item->OnClick.SetMethod(MakeMethod<&TObjectTreeFrame::ComponentVerbClick>(this));
    items->Insert(0, item);
  }
}

void TObjectTreeFrame::ComponentVerbClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  // The tag is checked against the editor's current verb count.
  if (item && FMenuEditor && item->Tag() < FMenuEditor->GetVerbCount())
    FMenuEditor->ExecuteVerb(item->Tag());
}

void TObjectTreeFrame::EditItemClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  IDesignEditActions* actions = EditActions();
  // Tags outside 0 to 6 would read past the end of kEditCodes.
  if (!item || !actions || item->Tag() < 0 || item->Tag() > 6) return;
  actions->ExecuteEditAction(kEditCodes[item->Tag()]);
}

void TObjectTreeFrame::DeleteExecute(TObject*) {
  if (IDesigner* designer = FObjectTree->BoundDesigner()) designer->DeleteSelected();
}

// Ignores its sender, as UpdateButtons calls it directly with the action.
void TObjectTreeFrame::DeleteUpdate(TObject*) {
  IDesignEditActions* actions = EditActions();
  actDelete->SetEnabled(actions && actions->QueryEditState().Contains(esCanDelete));
}

void TObjectTreeFrame::MoveUpExecute(TObject*) {
  FObjectTree->Move(true);
}
void TObjectTreeFrame::MoveDownExecute(TObject*) {
  FObjectTree->Move(false);
}

// Sets both move actions whichever one asked, from what the selected sprig allows.
void TObjectTreeFrame::MoveUpdate(TObject*) {
  actMoveUp->SetEnabled(FObjectTree->CanMove(true));
  actMoveDown->SetEnabled(FObjectTree->CanMove(false));
}
