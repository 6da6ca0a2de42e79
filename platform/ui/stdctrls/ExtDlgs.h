// The picture dialogs of the "Dialogs" palette page: open and save dialogs
// whose filter lists the registered picture formats and that show the
// picture under the cursor beside the file list.
#pragma once

#include "platform/ui/Dialogs.h"

class TOpenPictureDialog : public TOpenDialog {
  DECLARE_CLASS(TOpenPictureDialog, TOpenDialog)
 public:
  explicit TOpenPictureDialog(TComponent* owner);
  bool Execute() override;
  // The filter of every registered picture format.
  static String DefaultFilter();
  bool IsFilterStored() const { return FFilter != DefaultFilter(); }
};

class TSavePictureDialog : public TOpenPictureDialog {
  DECLARE_CLASS(TSavePictureDialog, TOpenPictureDialog)
 public:
  explicit TSavePictureDialog(TComponent* owner) : TOpenPictureDialog(owner) {}

 protected:
  bool IsSave() const override { return true; }
};

// The interactive picture dialog (qt/stdctrls): a file dialog with a
// preview of the picture under the cursor.
namespace extdlgs_native {
bool RunPictureDialog(bool save, const String& title, const String& filter, Integer& filterIndex,
                      const String& initialDir, bool multi, std::vector<String>& files);
}

void RegisterExtDlgsClasses();
