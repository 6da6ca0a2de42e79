/*
 * Fills the process-wide catalogue store and the palette registry with the standard classes, then
 * answers lookups against the store. The catalogue helpers only append records to the store.
 * RegisterComponents and RegisterNoIcon go through the registry's hooks, or fall back to streaming
 * registration. Each lookup resolves a component class against class names stored as strings by
 * walking its Parent chain with case-insensitive comparison. Editors and node classes take the
 * nearest ancestor, property editors take the newest matching record, and categories take every
 * match. Lookups find nothing until RegisterStandardCatalogue has run, and that function does its
 * work only on its first call.
 */
#include "registry/StdCatalogue.h"

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Masks.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timers.h"
#include "platform/ui/stdctrls/AppEvnts.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/CheckLst.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/DdeMan.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/ExtDlgs.h"
#include "platform/ui/stdctrls/Grids.h"
#include "platform/ui/stdctrls/MPlayer.h"
#include "platform/ui/stdctrls/Mask.h"
#include "platform/ui/stdctrls/OleCtnrs.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdRegister.h"
#include "platform/ui/stdctrls/ValEdit.h"
#include "registry/DesignEnvironment.h"
#include "registry/PackageMng.h"
#include "registry/RegHooks.h"
#include "registry/StdCatalogueParts.h"

// Walks from cls up through Parent until nullptr, so a nullptr cls gives false. The comparison
// ignores ASCII case, so "tbutton" matches a class named TButton.
bool ClassInheritsFromName(TClass cls, const String& name) {
  for (; cls; cls = cls->Parent)
    if (AsciiSameText(cls->ClassName, name)) return true;
  return false;
}

namespace {

// Distance from cls up to the class named name; -1 when not an ancestor.
Integer AncestorDistance(TClass cls, const String& name) {
  // d counts Parent steps: 0 when cls itself has the name, 1 for its parent, and so on; the loop
  // stops at the first hit, so the smallest distance is returned.
  Integer d = 0;
  for (; cls; cls = cls->Parent, ++d)
    if (AsciiSameText(cls->ClassName, name)) return d;
  return -1;
}

// The entry of the nearest ancestor; among equally near ones the newest.
template <class Entry, class Accept>
const Entry* Nearest(const std::vector<Entry>& list, TClass cls, Accept accept) {
  // best stays nullptr and bestDistance stays -1 until an accepted entry names an ancestor; an
  // empty list or no ancestor match returns nullptr.
  const Entry* best = nullptr;
  Integer bestDistance = -1;
  for (const Entry& e : list) {
    if (!accept(e)) continue;
    Integer d = AncestorDistance(cls, e.ComponentClass);
    if (d < 0) continue;
    // Using <= rather than < lets a later entry at the same distance replace an earlier one, so
    // the newest registration wins ties, while a farther entry never replaces a nearer one: after
    // d=0 is found, a later d=2 fails 2<=0.
    if (!best || d <= bestDistance) {
      best = &e;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

String TStdCatalogue::ComponentEditorFor(TClass componentClass) const {
  // Every entry competes. For example, a TPageControl finds its own record at distance 0, which
  // beats any record for an ancestor class, and resolves to TPageControlEditor.
  auto* e = Nearest(ComponentEditors, componentClass, [](const auto&) { return true; });
  return e ? e->Editor : String();
}

String TStdCatalogue::NodeClassFor(TClass componentClass, bool root) const {
  // Only records with the same Root flag compete, so root and non-root sprigs never mix. A
  // TCustomForm root resolves to TCustomFormRootSprig because TCustomForm is nearer than
  // TWinControl.
  auto* e = Nearest(NodeClasses, componentClass, [root](const TCatalogueNodeClass& n) { return n.Root == root; });
  return e ? e->NodeClass : String();
}

std::vector<String> TStdCatalogue::CategoriesOf(TClass componentClass, const String& propertyName,
                                                const String& propertyType) const {
  std::vector<String> result;
  for (const TCataloguePropertyCategory& c : PropertyCategories) {
    bool match = false;
    // A record with PropertyType set matches on the type name alone and ignores class and filters.
    // CategoryByType records carry no filters, so this branch is the only way they can match.
    if (!c.PropertyType.empty()) {
      match = AsciiSameText(c.PropertyType, propertyType);
    } else if (c.ComponentClass.empty() || ClassInheritsFromName(componentClass, c.ComponentClass)) {
      for (const String& filter : c.Filters)
        if (MatchesMask(propertyName, filter)) {
          match = true;
          break;
        }
    }
    if (!match) continue;
    // A linear scan keeps each category once and keeps first-match order. For example, "Left"
    // matches Layout, Visual and Localizable by name and comes back in that order.
    bool seen = false;
    for (const String& r : result) seen = seen || r == c.Category;
    if (!seen) result.push_back(c.Category);
  }
  return result;
}

String TStdCatalogue::PropertyEditorFor(TClass componentClass, const String& propertyName,
                                        const String& propertyType) const {
  // Scans from the newest record backwards, so a later registration for the same type, class and
  // name shadows an earlier one.
  for (auto it = PropertyEditors.rbegin(); it != PropertyEditors.rend(); ++it) {
    // The type must always match; class and name only narrow the match when they are set.
    if (!AsciiSameText(it->PropertyType, propertyType)) continue;
    // An empty ComponentClass means any class and an empty PropertyName means any property of that
    // type, so "TColor" on any class returns the type-only TExtColorProperty record.
    if (!it->ComponentClass.empty() && !ClassInheritsFromName(componentClass, it->ComponentClass)) continue;
    if (!it->PropertyName.empty() && !AsciiSameText(it->PropertyName, propertyName)) continue;
    return it->Editor;
  }
  return String();
}

// A function-local static, built on the first call and shared by every registration helper and
// every lookup afterwards.
TStdCatalogue* StdCatalogue() {
  static TStdCatalogue catalogue;  // lives until the process ends
  return &catalogue;
}

namespace catalogue {

// The helpers only append and keep duplicates; the lookups decide which record wins.
void ComponentEditor(const std::vector<String>& classes, const String& editor) {
  for (const String& c : classes) StdCatalogue()->ComponentEditors.push_back({c, editor});
}

void TypeEditor(const String& type, const String& editor) {
  StdCatalogue()->PropertyEditors.push_back({type, String(), String(), editor});
}

// Builds the cross product, one record per type and class pair: two types with one class give two
// records.
void PropertyEditor(const std::vector<String>& types, const std::vector<String>& classes, const String& property,
                    const String& editor) {
  for (const String& t : types)
    for (const String& c : classes) StdCatalogue()->PropertyEditors.push_back({t, c, property, editor});
}

// ComponentClass and PropertyType stay empty, so CategoriesOf applies these name filters to every
// class.
void CategoryByName(const String& category, const std::vector<String>& filters) {
  StdCatalogue()->PropertyCategories.push_back({category, String(), String(), filters});
}

// One record per type with no filters; CategoriesOf matches these on the type name alone.
void CategoryByType(const String& category, const std::vector<String>& types) {
  for (const String& t : types) StdCatalogue()->PropertyCategories.push_back({category, String(), t, {}});
}

void CategoryOfClass(const String& category, const std::vector<String>& classes, const std::vector<String>& filters) {
  for (const String& c : classes) StdCatalogue()->PropertyCategories.push_back({category, c, String(), filters});
}

void NodeClass(const String& componentClass, const String& node, bool root) {
  StdCatalogue()->NodeClasses.push_back({componentClass, node, root});
}

}  // namespace catalogue

using namespace catalogue;

namespace {

void Actions(const String& category, const std::vector<String>& names) {
  // Class is resolved by name through GetClass at the moment this runs; a name that is not yet
  // registered for streaming leaves Class as nullptr.
  for (const String& n : names) StdCatalogue()->ActionClasses.push_back({category, n, GetClass(n)});
}

// The collection editor's and the registry's own registrations, which come
// before the catalogue's.
void RegisterBaseEditors() {
  TypeEditor("TCollection", "TCollectionProperty");
  for (auto [type, editor] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TCaption", "TCaptionProperty"},
           {"TFont", "TFontProperty"},
           {"TComponent", "TComponentProperty"},
           {"TComponentName", "TComponentNameProperty"},
           {"TCursor", "TCursorProperty"},
           {"TDateTime", "TDateTimeProperty"},
           {"TDate", "TDateProperty"},
           {"TTime", "TTimeProperty"},
           {"TFontCharset", "TFontCharsetProperty"},
           {"TFontName", "TFontNameProperty"},
           {"TModalResult", "TModalResultProperty"},
           {"TTabOrder", "TTabOrderProperty"},
           {"TCollection", "TCollectionProperty"},
           {"TStrings", "TStringListProperty"},
           {"TPicture", "TPictureProperty"},
           {"TGraphic", "TGraphicProperty"}})
    TypeEditor(type, editor);
  // These records narrow to TOleControl and its descendants. The type-only Variant record added
  // further down is newer, so the reverse scan reaches it first for any Variant property; it names
  // the same editor.
  PropertyEditor({"TOleEnum"}, {"TOleControl"}, String(), "TOleEnumProperty");
  PropertyEditor({"Smallint"}, {"TOleControl"}, "Cursor", "TCursorProperty");
  PropertyEditor({"Variant"}, {"TOleControl"}, String(), "TOleObjectProperty");
  ComponentEditor({"TMenu"}, "TzMenuEditor");
  TypeEditor("TMenuItem", "TzMenuItemsPropertyEditor");
  TypeEditor("TNotifyEvent", "TScriptMethodProperty");
  for (auto [type, editor] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TColor", "TExtColorProperty"},
           {"TBrushStyle", "TExtBrushStyleProperty"},
           {"TPenStyle", "TExtPenStyleProperty"},
           {"Boolean", "TExtBooleanProperty"},
           {"TAlign", "TExtAlignProperty"}})
    TypeEditor(type, editor);
  TypeEditor("Variant", "TOleObjectProperty");

  // Passed with root=true, so NodeClassFor(..., true) considers only these three records.
  for (auto [cls, node] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TWinControl", "TWinControlRootSprig"},
           {"TCustomForm", "TCustomFormRootSprig"},
           {"TDataModule", "TDataModuleRootSprig"}})
    NodeClass(cls, node, true);
  // The non-root chain; a class resolves to the deepest of these names it inherits from, and a
  // class with none of them gets "".
  for (auto [cls, node] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TPersistent", "TPersistentSprig"},
           {"TComponent", "TComponentSprig"},
           {"TControl", "TControlSprig"},
           {"TWinControl", "TWinControlSprig"},
           {"TFrame", "TFrameSprig"},
           {"TCollection", "TCollectionSprig"},
           {"TCollectionItem", "TCollectionItemSprig"}})
    NodeClass(cls, node);
}

void RegisterCategories() {
  // A property name may sit in several categories, and CategoriesOf returns every one of them.
  CategoryByName("Action", {"Action", "Caption", "Checked", "Enabled", "HelpContext", "Hint", "ImageIndex",
                            "ShortCut", "Visible"});
  CategoryByName("Drag, Drop and Docking", {"Drag*", "Dock*", "UseDockManager", "OnDockOver", "OnGetSiteInfo",
                                            "OnDragOver", "On*Drop", "On*Drag", "On*Dock"});
  CategoryByName("Help and Hints", {"Help*", "*Help", "Hint*", "*Hint"});
  CategoryByName("Layout", {"Left", "Top", "Width", "Height", "TabOrder", "TabStop", "Align", "Anchors",
                            "Constraints", "AutoSize", "AutoScroll", "Scaled", "OnResize", "OnConstrained",
                            "OnCanResize"});
  CategoryByName("Legacy", {"Ctl3d", "ParentCtl3d", "OldCreateOrder"});
  CategoryByName("Visual", {"Left", "Top", "Width", "Height", "Visible", "Enabled", "Caption", "Align",
                            "Alignment", "ParentColor", "ParentFont", "Bevel*", "Border*", "ClientHeight",
                            "ClientWidth", "Scaled", "AutoSize", "EditMask", "OnShow", "OnPaint", "OnClose",
                            "OnCloseQuery", "OnResize", "OnConstrained", "OnActivate", "OnDeactivate",
                            "OnCanResize", "OnHide"});
  CategoryByName("Input", {"AutoScroll", "KeyPreview", "ReadOnly", "Enabled", "OnClick", "OnDblClick",
                           "OnShortCut", "OnKey*", "OnMouse*"});
  CategoryByName("Localizable", {"BiDiMode", "Caption", "Constraints", "EditMask", "Glyph", "Height", "Hint",
                                 "Icon", "ImeMode", "ImeName", "Left", "ParentBiDiMode", "ParentFont", "Picture",
                                 "Text", "Top", "Width"});
  // Type categories match any property of these types, whatever its name or class.
  CategoryByType("Linkage", {"TComponent", "IInterface"});
  CategoryByType("Visual", {"TFont", "TColor", "TBrush", "TPen", "TCursor", "TGraphic"});
  CategoryByType("Localizable", {"TListColumns", "TListItems", "TStatusPanels", "TTreeNodes", "THeaderSections",
                                 "TImageList", "TSizeConstraints", "TFont"});
  // Class categories apply only to the named class and its descendants; for example, Items is
  // Localizable for TMainMenu and its descendants through this list.
  CategoryOfClass("Localizable", {"TCustomForm"}, {"ClientHeight", "ClientWidth", "HelpFile"});
  CategoryOfClass("Localizable", {"THotKey"}, {"Hotkey"});
  CategoryOfClass("Localizable", {"TMainMenu"}, {"Items"});
  CategoryOfClass("Localizable", {"TPopupMenu"}, {"Hotkey"});
  CategoryOfClass("Localizable", {"TSplitter"}, {"MinSize"});
  CategoryOfClass("Localizable", {"TCustomEdit"}, {"PasswordChar"});
  CategoryOfClass("Localizable", {"TStatusBar"}, {"SimpleText"});
  CategoryOfClass("Localizable", {"TMenuItem"}, {"ShortCut"});
  CategoryOfClass("Localizable", {"TSpeedButton"}, {"Margin", "Spacing"});
  CategoryOfClass("Localizable", {"TAction"}, {"Category", "ShortCut"});
  CategoryOfClass("Localizable", {"TRadioGroup"}, {"Columns"});
  CategoryOfClass("Localizable", {"TToolBar"}, {"ButtonHeight", "ButtonWidth"});
  CategoryOfClass("Localizable", {"TCustomMemo"}, {"Lines"});
  CategoryOfClass("Localizable", {"TCustomRadioGroup", "TCustomComboBox", "TCustomListBox"}, {"Items"});
  CategoryOfClass("Localizable", {"TCustomTabControl", "TTabSet"}, {"Tabs"});
  CategoryOfClass("Localizable", {"TFindDialog"}, {"FindText"});
  CategoryOfClass("Localizable", {"TReplaceDialog"}, {"FindText", "ReplaceText"});
  CategoryOfClass("Localizable", {"TOpenDialog", "TSaveDialog", "TOpenPictureDialog", "TSavePictureDialog"},
                  {"Filter", "Title"});
}

void RegisterStandardActions() {
  // Each name is resolved when this runs, after the standard controls and data classes were
  // registered for streaming.
  Actions("Edit", {"TEditCopy", "TEditCut", "TEditPaste", "TEditDelete", "TEditUndo", "TEditSelectAll"});
  Actions("Format", {"TRichEditBold", "TRichEditItalic", "TRichEditUnderline", "TRichEditStrikeOut",
                     "TRichEditBullets", "TRichEditAlignLeft", "TRichEditAlignRight", "TRichEditAlignCenter"});
  Actions("Help", {"THelpContents", "THelpTopicSearch", "THelpOnHelp", "THelpContextAction"});
  Actions("Window", {"TWindowClose", "TWindowCascade", "TWindowTileHorizontal", "TWindowTileVertical",
                     "TWindowMinimizeAll", "TWindowArrange"});
  Actions("Dialog", {"TFileRun", "TFileOpen", "TFileOpenWith", "TFileSaveAs", "TFilePrintSetup", "TFilePageSetup",
                     "TFileExit", "TBrowseForFolder", "TColorSelect", "TFontEdit", "TOpenPicture", "TSavePicture",
                     "TPrintDlg"});
  Actions("Search", {"TSearchFind", "TSearchReplace", "TSearchFindFirst", "TSearchFindNext"});
  Actions("Tab", {"TNextTab", "TPreviousTab"});
  Actions("List", {"TListControlSelectAll", "TListControlClearSelection", "TListControlDeleteSelection",
                   "TListControlCopySelection", "TListControlMoveSelection"});
  Actions("Internet", {"TBrowseURL", "TDownLoadURL", "TSendMail"});
}

}  // namespace

void RegisterStandardCatalogue() {
  // The static flag makes every repeat call return at once. It is set before the work, so a call
  // that throws partway is not retried.
  static bool done = false;
  if (done) return;
  done = true;
  // The environment, streaming classes and base editors come first. Catalogue records added later
  // are therefore newer and win PropertyEditorFor's reverse scan over the base editors.
  InitDesignEnvironment();
  RegisterStandardControls();
  RegisterDataClasses();
  RegisterBaseEditors();

  // The registry may not exist yet; each update call is skipped then, and there is nothing to
  // batch.
  TPackageMng* registry = PackageMng();
  // BeginUpdate holds back Changed's notices to palette listeners until the matching EndUpdate,
  // for the whole catalogue at once.
  if (registry) registry->BeginUpdate();
  try {
    RegisterComponents("Standard", Classes<TMainMenu, TPopupMenu, TLabel, TEdit, TMemo, TButton, TCheckBox,
                                           TRadioButton, TListBox, TComboBox, TScrollBar, TGroupBox, TRadioGroup,
                                           TPanel, TActionList>());
    RegisterNoIcon(Classes<TMenuItem>());
    RegisterComponents("Additional",
                       Classes<TBitBtn, TSpeedButton, TMaskEdit, TStringGrid, TDrawGrid, TImage, TShape, TBevel,
                               TScrollBox, TCheckListBox, TSplitter, TStaticText, TControlBar, TApplicationEvents>());
    RegisterComponents("Win32", Classes<TTabControl, TPageControl, TImageList, TRichEdit, TTrackBar, TProgressBar,
                                        TUpDown, THotKey, TAnimate, TDateTimePicker, TMonthCalendar, TTreeView,
                                        TListView, THeaderControl, TStatusBar, TToolBar, TCoolBar, TPageScroller>());
    // Toolbar buttons and tab sheets are registered for streaming only, so form files that contain
    // them load, but they get no palette entry.
    StdCatalogue()->ReaderOnlyClasses = Classes<TToolButton, TTabSheet>();
    for (TClass cls : StdCatalogue()->ReaderOnlyClasses) RegisterClass(cls);
    RegisterComponents("System", Classes<TTimer, TPaintBox, TMediaPlayer, TOleContainer>());
    RegisterComponents("Dialogs", Classes<TOpenDialog, TSaveDialog, TOpenPictureDialog, TSavePictureDialog,
                                          TFontDialog, TColorDialog, TPrintDialog, TPrinterSetupDialog, TFindDialog,
                                          TReplaceDialog>());
    RegisterComponents("Additional", Classes<TValueListEditor, TLabeledEdit, TColorBox>());
    RegisterCategories();
    RegisterStandardActions();
    ComponentEditor({"TPageControl", "TTabSheet"}, "TPageControlEditor");
    ComponentEditor({"TOleContainer"}, "TOleContanerEditor");
    ComponentEditor({"TToolBar", "TToolButton"}, "TToolbarEditor");
    ComponentEditor({"TListView"}, "TListItemsComponentEditor");
    ComponentEditor({"TTreeView"}, "TTreeItemsComponentEditor");
    ComponentEditor({"TActionList"}, "TActionListCmpEditor");
    ComponentEditor({"TCustomImageList", "TImageList"}, "TkxImageListComponentEditor");
    ComponentEditor({"TCommonDialog"}, "TCommonDialogEditor");
    ComponentEditor({"TOleControl"}, "TOleControlEditor");
    RegisterComponents("System", Classes<TDdeClientConv, TDdeClientItem, TDdeServerConv, TDdeServerItem>());
    RegisterDataControlsPage();
    RegisterDataAccess();
    ComponentEditor({"TDBGrid"}, "TDBGridEditor");
    RegisterADO();
  } catch (...) {
    // The update count is balanced before rethrowing, so a failed registration does not leave the
    // registry inside BeginUpdate.
    if (registry) registry->EndUpdate();
    throw;
  }
  if (registry) registry->EndUpdate();
}
