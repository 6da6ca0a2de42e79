// Doubles for the registry tests: a designer that records what the manager
// asks of it, and listeners that record (or fail on) each notification.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ModalSeam.h"
#include "registry/DesignerManager.h"

// Answers the manager's questions; records the operations it is asked for.
class TFakeDesigner : public IDesigner {
 public:
  // The fake's own selection: FillSelectionList copies it out and ReplaceSelection overwrites it,
  // so a test can read what the manager pushed.
  TDesignerSelections Selection;
  // Records the operations in the order they were called; only the overrides that push here are
  // recorded.
  std::vector<std::string> Calls;
  // Returned by InsertNewComponent; it stays null unless a test sets it.
  TComponent* Inserted = nullptr;

  void ActivateDesigner() override { Calls.push_back("ActivateDesigner"); }
  void NotifyModified() override { Calls.push_back("NotifyModified"); }
  // The queries the tests do not drive answer with empty, false or null values.
  TMethod ResolveEventMethod(const String&, PTypeInfo) override { return {}; }
  String MethodDisplayName(const TMethod&) override { return {}; }
  void ListCompatibleMethods(PTypeInfo, const TGetStrProc&) override {}
  String ApplicationFolder() override { return {}; }
  String BaseRegistryKey() override { return {}; }
  void FillSelectionList(TDesignerSelections& list) override {
    Calls.push_back("FillSelectionList");
    // Appends to the caller's list without clearing it first.
    for (TPersistent* p : Selection.List()) list.Add(p);
  }
  bool HasPublishedMethod(const String&) override { return false; }
  void ForwardMethodRename(const String&, const String&) override {}
  void SelectSingle(TPersistent*) override {}
  void ReplaceSelection(const TDesignerSelections& list) override {
    Calls.push_back("ReplaceSelection");
    Selection = list;
  }
  void ForwardShowMethod(const String&) override {}
  void ListComponentNames(PTypeInfo, const TGetStrProc&) override {}
  TComponent* FindComponentByName(const String&) override { return nullptr; }
  String ObjectDisplayName(TPersistent*) override { return {}; }
  bool IsInheritedMethod(const TMethod&) override { return false; }
  TComponent* InsertNewComponent(TClass cls, TWinControl* parent, Integer left, Integer top, Integer width,
                                 Integer height) override {
    // Records the class, the bounds as left,top,width,height and whether a parent was given, for
    // example "InsertNewComponent TComponent 8,16,75,25 parent".
    Calls.push_back("InsertNewComponent " + cls->ClassName + " " + std::to_string(left) + "," +
                    std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height) +
                    (parent ? " parent" : " noparent"));
    return Inserted;
  }
  TComponent* InsertArmedComponent(TWinControl*, const TRect&) override { return nullptr; }
  bool IsRootField(TComponent*) override { return false; }
  bool HasNoDesignPresence(TComponent*) override { return false; }
  bool IsDesignerReadOnly() override { return false; }
  void RunDefaultEdit(TComponent*) override {}
  void CopySelected() override {}
  void CutSelected() override {}
  bool ClipboardHasComponents() override { return false; }
  void PasteComponents() override {}
  void DeleteSelected() override {}
  void EmptySelection() override {}
  String RootClassName() override { return {}; }
  // Appends "1", so "Button" becomes "Button1".
  String MakeUniqueName(const String& base) override { return base + "1"; }
  TComponent* GetRootComponent() override { return nullptr; }
  TShiftState CurrentShiftState() override { return {}; }
};

// Records every notification as a line "<name>: <operation>"; can be told
// to raise in each operation.
class TRecordingListener : public IDesignerListener, public IPaletteNotify, public IDesignerHostListener {
 public:
  // The log is not owned and must outlive the listener; FName prefixes each line.
  explicit TRecordingListener(std::string name, std::vector<std::string>* log) : FName(std::move(name)), FLog(log) {}
  // When set, every operation throws after logging, so the log still shows the call that failed.
  bool Fail = false;
  // Host answers.
  bool AnswerGlobals = false;
  std::vector<TComponent*> Globals;
  bool AnswerOrigin = false;
  TPoint Origin;
  bool ConsumeKey = false;
  String NewPage;
  bool Refuse = false;

  void ItemDeleted(IDesigner*, TPersistent*) override { Note("ItemDeleted"); }
  void ItemInserted(IDesigner*, TPersistent*) override { Note("ItemInserted"); }
  void ItemsModified(IDesigner*) override { Note("ItemsModified"); }
  void SelectionUpdated(IDesigner*, const TDesignerSelections& s) override {
    Note("SelectionUpdated " + std::to_string(s.Count()));
  }
  void DesignerOpened(IDesigner*, bool resurrecting) override {
    Note(std::string("DesignerOpened ") + (resurrecting ? "true" : "false"));
  }
  void DesignerClosed(IDesigner*, bool) override { Note("DesignerClosed"); }
  void ArmedClassChanged() override { Note("ArmedClassChanged"); }
  void RegistryChanged() override { Note("RegistryChanged"); }
  void ActiveDesignerChanged() override { Note("ActiveDesignerChanged"); }
  // Globals is appended even when AnswerGlobals is false; the return value only says whether this
  // listener answered.
  bool GetGlobalComponents(TComponent*, std::vector<TComponent*>& list) override {
    Note("GetGlobalComponents");
    list.insert(list.end(), Globals.begin(), Globals.end());
    return AnswerGlobals;
  }
  void DesignerKeyDown(IDesigner*, Word& key, TShiftState) override {
    Note("DesignerKeyDown " + std::to_string(key));
    // Setting the key to 0 is how a listener consumes it.
    if (ConsumeKey) key = 0;
  }
  void DesignerKeyPress(IDesigner*, WideChar& key) override {
    // The key is logged as its number, so 'z' appears as 122.
    Note("DesignerKeyPress " + std::to_string(static_cast<int>(key)));
    if (ConsumeKey) key = 0;
  }
  bool GetWorkspaceOrigin(TPoint& p) override {
    Note("GetWorkspaceOrigin");
    // When not answering, p is left as the caller passed it.
    if (AnswerOrigin) p = Origin;
    return AnswerOrigin;
  }
  void RegisterComponent(TClass cls, String& page, bool& accept) override {
    Note("RegisterComponent " + cls->ClassName);
    // The page is replaced only when NewPage is non-empty, and Refuse clears accept.
    if (!NewPage.empty()) page = NewPage;
    if (Refuse) accept = false;
  }

 private:
  void Note(const std::string& what) {
    FLog->push_back(FName + ": " + what);
    // Logs before throwing, so a failing listener still leaves its line.
    if (Fail) throw Exception("listener " + FName + " failed in " + what);
  }
  std::string FName;
  std::vector<std::string>* FLog;
};

// Creates the process-wide widget set and a clean modal seam for each test.
class RegistryTest : public ::testing::Test {
 protected:
  // The modal seam is cleared both before and after each test, so queued modal answers cannot
  // carry over between tests.
  void SetUp() override {
    Application->Initialize();
    ModalSeam::Clear();
  }
  void TearDown() override { ModalSeam::Clear(); }
};
