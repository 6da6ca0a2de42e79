/*
 * Keeps one form read together with its results: the constructor creates an ownerless form and an
 * event list. Open fills them and collects reader errors instead of stopping. PrintErrors reports
 * those errors afterwards.
 */
#ifdef KORVEX_DFM_WITH_UI
#include "tools/korvex-dfm/LoadedForm.h"

#include <cstdio>

#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

TLoadedForm::TLoadedForm()
    : FForm(std::make_unique<TForm>(nullptr)), FEvents(std::make_unique<TStringList>()) {}

TLoadedForm::~TLoadedForm() = default;

bool TLoadedForm::Open(const std::string& fileName) {
  try {
    ReadFormFromFile(
        fileName, FForm.get(), FEvents.get(), {},
        [this](TReader& reader, const String& message, bool& handled) {
          // Property errors name their object already; object errors get its name.
          bool named = message.rfind("Error reading ", 0) == 0;
          FErrors.push_back(named ? message
                                  : "Error reading " + reader.ObjectName() + ": " + message);
          handled = true;
        });
  } catch (const Exception& e) {
    FErrors.push_back(e.Message());
    // An exception ends the read; errors collected before it are kept, and the reason is appended
    // last.
    return false;
  }
  return true;
}

void TLoadedForm::PrintErrors(const std::string& fileName) const {
  for (const String& message : FErrors)
    std::fprintf(stdout, "%s: %s\n", fileName.c_str(), message.c_str());
}
#endif
