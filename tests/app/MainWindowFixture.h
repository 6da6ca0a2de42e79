// Shared set-up of the main window tests: the registrations the program
// makes at start-up, a main window per test, and helpers that drive its
// actions with dialog answers queued through the modal seam.
#pragma once

#include <gtest/gtest.h>

#include "app/DsnFrm.h"
#include "app/MainForm.h"
#include "app/ProgramSetup.h"
#include "app/RunForm.h"
#include "designer/FormDesigner.h"
#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/StdRegister.h"
#include "registry/DesignEnvironment.h"
#include "registry/StdCatalogue.h"
#include "resources/ProgramResources.h"
#include "tests/support/TestFiles.h"

inline void RegisterProgramClasses() {
  Application->Initialize();
  RegisterDesignerProgram();
}

inline String FixturePath(const String& name) {
  return String(KORVEX_FIXTURES_DIR) + "/app/" + name;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    ModalSeam::Clear();
    Main = new TSDIForm(nullptr);
    Main->DoCreate();
  }
  void TearDown() override {
    delete Main;
    TestInput::Flush();
    ModalSeam::Clear();
  }

  Integer Pages() const { return Main->PageControl1->PageCount(); }
  String Caption(Integer i) const { return Main->PageControl1->Pages(i)->Caption(); }
  TFrmDsnEdit* Frame(Integer i) const {
    return dynamic_cast<TFrmDsnEdit*>(Main->PageControl1->Pages(i)->Controls(0));
  }
  TComponent* Root(Integer i) const { return Frame(i)->FormDesigner->Root(); }
  // The run copy (Design mode) that page i holds, if any.
  TForm* RunCopy(Integer i) const { return TRunForm::FindIn(Main->PageControl1->Pages(i)); }
  String TempFile(const String& name) const { return Temp.File(name); }

  void New() { Main->FileNew->Execute(); }
  void Open(const String& path) {
    ModalSeam::QueueFileName(path);
    Main->FileOpen->Execute();
  }
  void Save(const String& path) {
    ModalSeam::QueueFileName(path);
    Main->FileSave->Execute();
  }
  void Merge(const String& path) {
    ModalSeam::QueueFileName(path);
    Main->FileMerge->Execute();
  }
  // Requests for the read-error question seen since the last Clear.
  static Integer Questions() {
    Integer n = 0;
    for (const TModalRequest& r : ModalSeam::Log())
      if (r.Text.find("Ignore this error?") != String::npos) ++n;
    return n;
  }

  TSDIForm* Main = nullptr;
  TTempFolder Temp;
};
