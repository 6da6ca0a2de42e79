/*
 * Picture open and save dialogs. The constructor seeds the filter from every TGraphic format, and
 * the class description stores Filter only while it differs from that default. Execute either
 * takes a prepared answer or runs the native picture dialog, then fills FFiles and FFileName.
 * TSavePictureDialog differs only in IsSave, which picks the save variant in both paths.
 */
#include "platform/ui/stdctrls/ExtDlgs.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

IMPLEMENT_CLASS(TOpenPictureDialog) {
  // The default filter follows the registered formats and is not written.
  b.Prop<&TOpenDialog::Filter, &TOpenDialog::SetFilter>("Filter", TypeInfo_String).StoredBy<&TOpenPictureDialog::IsFilterStored>();
}
IMPLEMENT_CLASS(TSavePictureDialog) {}

TOpenPictureDialog::TOpenPictureDialog(TComponent* owner) : TOpenDialog(owner) { FFilter = DefaultFilter(); }

String TOpenPictureDialog::DefaultFilter() { return GraphicFilter(TGraphic::StaticClass()); }

// As the open dialog, with a picture preview when a person answers.
bool TOpenPictureDialog::Execute() {
  OnShow(this);
  TModalAnswer a;
  bool ok;
  std::vector<String> files;
  // A prepared answer, keyed by the dialog kind and title, replaces the native dialog. A single
  // FileName stands in for an empty Files list.
  if (Answer(IsSave() ? "SaveDialog" : "OpenDialog", FTitle, a)) {
    ok = a.Result == mrOk;
    files = a.Files.empty() && !a.FileName.empty() ? std::vector<String>{a.FileName} : a.Files;
  } else {
    Application->ModalStarted();
    ok = extdlgs_native::RunPictureDialog(IsSave(), FTitle, FFilter, FFilterIndex, FInitialDir,
                                          FOptions.Contains(ofAllowMultiSelect), files);
    Application->ModalFinished();
  }
  if (ok && !files.empty()) {
    // Only names with no extension get FDefaultExt: "cat" with extension "png" becomes "cat.png".
    for (String& f : files)
      if (!FDefaultExt.empty() && ExtractFileExt(f).empty()) f += "." + FDefaultExt;
    FFiles = files;
    FFileName = files[0];
  }
  OnClose(this);
  return ok && !files.empty();
}

void RegisterExtDlgsClasses() {
  RegisterDialogsClasses();
  RegisterClasses({TOpenPictureDialog::StaticClass(), TSavePictureDialog::StaticClass()});
}
