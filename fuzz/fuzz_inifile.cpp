// Arbitrary text as an ini file: parsing, reading every value back and
// writing the content again must not crash.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini("");
  ini.LoadFromText(String(reinterpret_cast<const char*>(data), size));
  TStringList sections, values;
  ini.ReadSections(sections);
  for (Integer i = 0; i < sections.Count(); ++i) {
    ini.ReadSectionValues(sections.Strings(i), values);
    for (Integer k = 0; k < values.Count(); ++k) ini.ReadInteger(sections.Strings(i), values.Names(k), 0);
  }
  TMemIniFile copy("");
  copy.LoadFromText(ini.SaveToText());
  return 0;
}
