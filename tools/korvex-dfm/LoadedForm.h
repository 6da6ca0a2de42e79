// A form file opened as the designer's Open opens it: a new form without an
// owner, read with an event-binding list; reader errors are collected and
// skipped instead of asked about.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

class TForm;
class TStrings;

class TLoadedForm {
 public:
  TLoadedForm();
  ~TLoadedForm();
  TLoadedForm(const TLoadedForm&) = delete;
  TLoadedForm& operator=(const TLoadedForm&) = delete;

  // Reads the file; false when the read stopped (the file could not be
  // opened or is not a form file), with the reason among the errors.
  bool Open(const std::string& fileName);
  // Prints each error as "FILE: message" on standard output.
  void PrintErrors(const std::string& fileName) const;

  TForm* Form() const { return FForm.get(); }
  TStrings* Events() const { return FEvents.get(); }
  const std::vector<String>& Errors() const { return FErrors; }

 private:
  std::unique_ptr<TForm> FForm;
  std::unique_ptr<TStrings> FEvents;
  std::vector<String> FErrors;
};
