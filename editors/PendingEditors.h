// The component editors of the standard catalogue whose editor windows come
// later: they are registered under their own classes so the right editor is
// chosen, show their verbs disabled in the designer's menu, and when run
// anyway (a double click) say in one line that they are not available yet.
#pragma once

#include <vector>

#include "editors/ComponentEditors.h"

class TPendingEditor : public TComponentEditor {
  DECLARE_CLASS(TPendingEditor, TComponentEditor)
 public:
  using TComponentEditor::TComponentEditor;
  Integer GetVerbCount() override;
  String GetVerb(Integer index) override;
  void ExecuteVerb(Integer index) override;
  void PrepareItem(Integer index, TMenuItemWrapper* item) override;
  // "The page editor is not available yet."
  String NotAvailableText() const;

 protected:
  // What the editor is called in the message, and its verbs.
  virtual String What() const = 0;
  virtual std::vector<String> Verbs() const = 0;
};

// Registers every component editor and the selection editor of the
// standard catalogue, and points the designer at this registry.
void RegisterStandardComponentEditors();
