// TSDIForm: the main window of the program. It holds the tool bars and the
// palette band, the left page control where the inspector, the object tree
// and the tool palette go, and the page control of documents: one design
// frame (TFrmDsnEdit) per page. Its layout is the form description
// "MAINWINDOW" compiled in from resources/mainwindow, read with our own
// form reader; the handlers are bound through published methods.
#pragma once

#include <memory>
#include <vector>

#include "commands/DesignerActions.h"
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TControlBar;
class TFrmDsnEdit;
class TImageList;
class TMainMenu;
class TMenuItem;
class TObjectTreeFrame;
class TOpenDialog;
class TPageControl;
class TPaletteTab;
class TPanel;
class TReader;
class IDesignerHostListener;
class TRecoveryFolder;
class TRecoveryMonitor;
class TSaveDialog;
class TSplitter;
class TTabSheet;
class TToolBar;
class TzFormDesigner;

class TSDIForm : public TForm {
  DECLARE_CLASS(TSDIForm, TForm)
 public:
  explicit TSDIForm(TComponent* owner);
  ~TSDIForm() override;

  // Wraps a form in a new document page and returns its frame; nullptr
  // (and nothing done) when the object is not a form.
  TFrmDsnEdit* AddDesignPage(TComponent* form);
  // The designer of the active document page, nullptr without pages.
  TzFormDesigner* ActivePageDesigner() const;
  // The error callback of form reads: asks whether to ignore the error.
  void FormReadError(TReader& reader, const String& message, bool& handled);

  bool IgnoreAllReadErrors() const { return FIgnoreAllReadErrors; }
  // Opens a form file on a new page, as File > Open does once a name is chosen.
  bool OpenFormFile(const String& fileName);
  // The number of the next new form (Form1, Form2 ...); it only grows.
  static Integer NewFormCounter();
  // Offers the documents a crashed earlier run left in the recovery folder
  // base, then keeps this run's modified documents there.
  void StartRecovery(const String& base);
  TRecoveryMonitor* Recovery() const { return FRecoveryMonitor.get(); }
  // Asks whether to save each modified document of the pages (Yes saves,
  // No discards, Cancel stops); false when the command must stop.
  bool QuerySavePages(const std::vector<TTabSheet*>& sheets);
  bool CloseQuery() override;

  // ---- Published controls
  TControlBar* ControlBar1 = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolBar* ToolBar2 = nullptr;
  TToolBar* ToolBar3 = nullptr;
  TPanel* PaletteTab1 = nullptr;  // band that hosts the component palette
  TPaletteTab* Palette() const { return FPalette; }
  TObjectTreeFrame* ObjectTree() const { return FObjectTree; }
  TPageControl* PageControl2 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TTabSheet* TabSheet3 = nullptr;
  TPanel* ObjectInspector = nullptr;   // host of the object inspector
  TPanel* ObjectTreeFrame1 = nullptr;  // host of the object tree
  TPanel* PaletteFrame1 = nullptr;     // host of the tool palette
  TSplitter* Splitter1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TActionList* ActionList1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TOpenDialog* OD = nullptr;
  TSaveDialog* SD = nullptr;
  TMenuItem* Exit1 = nullptr;

  TAction* FileNew = nullptr;
  TAction* FileOpen = nullptr;
  TAction* FileSave = nullptr;
  TAction* FileMerge = nullptr;
  TAction* FileClose = nullptr;
  TAction* FileCloseAll = nullptr;
  TAction* DesignMode = nullptr;
  TAction* DsnAbout = nullptr;
  TAction* actBDSStyle = nullptr;
  TAction* actReadOnly = nullptr;

  // The designer actions (commands/DesignerActions.h).
  TdsnAlignToGrid* dsnAlignToGrid1 = nullptr;
  TdsnBringToFront* dsnBringToFront1 = nullptr;
  TdsnSendToBack* dsnSendToBack1 = nullptr;
  TdsnAlignmentDlg* dsnAlignmentDlg1 = nullptr;
  TdsnSizeDlg* dsnSizeDlg1 = nullptr;
  TdsnScale* dsnScale1 = nullptr;
  TdsnTabOrderDlg* dsnTabOrderDlg1 = nullptr;
  TdsnCreationOrderDlg* dsnCreationOrderDlg1 = nullptr;
  TdsnFlipChildrenAll* dsnFlipChildrenAll1 = nullptr;
  TdsnFlipChildren* dsnFlipChildren1 = nullptr;
  TdsnCopy* dsnCopy1 = nullptr;
  TdsnCut* dsnCut1 = nullptr;
  TdsnDelete* dsnDelete1 = nullptr;
  TdsnPaste* dsnPaste1 = nullptr;
  TdsnLockControls* dsnLockControls1 = nullptr;
  TdsnSelectAll* dsnSelectAll1 = nullptr;
  TdsnUndo* dsnUndo1 = nullptr;
  TdsnRedo* dsnRedo1 = nullptr;
  TdsnTextEditMode* dsnTextEditMode1 = nullptr;
  TdsnGroupControls* dsnGroupControls1 = nullptr;
  TdsnUngroupControls* dsnUngroupControls1 = nullptr;
  TdsnShowTabOrder* dsnShowTabOrder1 = nullptr;

  // ---- Published handlers
  void FormCreate(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void ControlBar1BandMove(TObject* sender);
  void PageControl1Change(TObject* sender);
  void Exit1Click(TObject* sender);
  void InspectorOptions1Click(TObject* sender);
  void CustomizePalette1Click(TObject* sender);
  void Designeroptions1Click(TObject* sender);
  void FileNewExecute(TObject* sender);
  void FileOpenExecute(TObject* sender);
  void FileSaveExecute(TObject* sender);
  void FileSaveUpdate(TObject* sender);
  void FileMergeExecute(TObject* sender);
  void FileCloseExecute(TObject* sender);
  void FileCloseAllExecute(TObject* sender);
  void FileCloseUpdate(TObject* sender);
  void DesignModeExecute(TObject* sender);
  void DesignModeUpdate(TObject* sender);
  void DsnAboutExecute(TObject* sender);
  void actBDSStyleExecute(TObject* sender);
  void actBDSStyleUpdate(TObject* sender);
  void actReadOnlyExecute(TObject* sender);
  void actReadOnlyUpdate(TObject* sender);

 private:
  TFrmDsnEdit* ActiveFrame() const;
  static TFrmDsnEdit* FrameOf(TTabSheet* sheet);
  // Runs the save dialog for the page's document and saves it; false when
  // the dialog was cancelled.
  bool SaveFrame(TFrmDsnEdit* frame);
  void CloseAllPages();
  void RecoverDocuments(TRecoveryFolder& folder);
  void EndRecovery();
  std::unique_ptr<IDesignerHostListener> FShortCuts;
  std::unique_ptr<TRecoveryFolder> FRecoveryFolder;
  std::unique_ptr<TRecoveryMonitor> FRecoveryMonitor;
  bool FIgnoreAllReadErrors = false;
  TPaletteTab* FPalette = nullptr;
  TObjectTreeFrame* FObjectTree = nullptr;
};

// Registers the main window and the design frame for streaming.
void RegisterMainWindowClasses();
