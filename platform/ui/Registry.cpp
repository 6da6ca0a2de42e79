/*
 * Emulates a hierarchical registry inside one INI file. Each key becomes a section named after its
 * root plus the key path, such as "HKCU\Software\App". Values are stored as strings with a type
 * prefix: "sz:", "dword:" or "hex:". The empty value name is stored as "@", and an "@key" entry
 * keeps a key that has no values. OpenKey sets FCurrentPath, which every value call uses. Writes
 * flush the file at once, and CloseKey flushes again when the key was opened writable.
 */
#include "platform/ui/Registry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {
// When set by SetFileName, this name overrides every other file location.
String gFileName;
// Marks a key that exists without values.
const char* kKeyMarker = "@key";

// Any root other than the two listed, including the current user, maps to "HKCU".
String RootName(HKEY k) {
  switch (k) {
    case HKEY_CLASSES_ROOT: return "HKCR";
    case HKEY_LOCAL_MACHINE: return "HKLM";
    default: return "HKCU";
  }
}

// Strips only leading and trailing backslashes: "\Software\App\" becomes "Software\App".
String Trimmed(String p) {
  while (!p.empty() && p.back() == '\\') p.pop_back();
  while (!p.empty() && p.front() == '\\') p.erase(p.begin());
  return p;
}

String ToHex(const std::vector<Byte>& d) {
  static const char* h = "0123456789ABCDEF";
  String s;
  for (Byte b : d) {
    s += h[b >> 4];
    s += h[b & 15];
  }
  return s;
}

std::vector<Byte> FromHex(const String& s) {
  std::vector<Byte> r;
  // Clearing bit 32 folds lowercase to uppercase, so 'a' and 'A' both give 10. Characters are not
  // checked.
  auto v = [](char c) { return c <= '9' ? c - '0' : (c & ~32) - 'A' + 10; };
  // An odd trailing digit is dropped: "ABC" gives one byte, 0xAB.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) r.push_back(static_cast<Byte>(v(s[i]) * 16 + v(s[i + 1])));
  return r;
}
}  // namespace

// The file is chosen in this order: SetFileName, then KORVEX_REGISTRY_FILE, then a non-empty
// XDG_CONFIG_HOME, then HOME/.config, then /tmp.
String TRegistry::FileName() {
  if (!gFileName.empty()) return gFileName;
  if (const char* f = std::getenv("KORVEX_REGISTRY_FILE")) return f;
  String dir;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    dir = x;
  else if (const char* home = std::getenv("HOME"))
    dir = String(home) + "/.config";
  else
    dir = "/tmp";
  return dir + "/korvex/registry.ini";
}

void TRegistry::SetFileName(const String& fileName) { gFileName = fileName; }

TRegistry::TRegistry() {
  String f = FileName();
  std::error_code ec;
  // Errors are caught in ec and ignored.
  std::filesystem::create_directories(std::filesystem::path(f).parent_path(), ec);
  FIni = std::make_unique<TMemIniFile>(f);
}

TRegistry::~TRegistry() { CloseKey(); }

// Closes the current key first, so an open path never carries over to another root.
void TRegistry::SetRootKey(HKEY v) {
  CloseKey();
  FRootKey = v;
}

String TRegistry::Section(const String& path) const { return RootName(FRootKey) + "\\" + path; }

// A leading backslash makes the key absolute. Otherwise the key is relative to the open key: with
// "Software\App" open, "Prefs" resolves to "Software\App\Prefs".
String TRegistry::Resolve(const String& key) const {
  if (!key.empty() && key[0] == '\\') return Trimmed(key);
  if (FCurrentPath.empty()) return Trimmed(key);
  return Trimmed(FCurrentPath + "\\" + key);
}

// A key exists when its own section or any descendant section exists, compared without regard to
// case. So "HKCU\A" exists when only "HKCU\A\B" is stored.
bool TRegistry::KeyExists(const String& key) {
  String s = Section(Resolve(key));
  TStringList sections;
  FIni->ReadSections(sections);
  for (Integer i = 0; i < sections.Count(); ++i) {
    String x = sections.Strings(i);
    if (SameText(x, s) || StartsText(s + "\\", x)) return true;
  }
  return false;
}

bool TRegistry::CreateKey(const String& key) {
  String path = Resolve(key);
  // The leading backslash makes Resolve treat the already-resolved path as absolute, so the
  // current path is not prepended twice.
  if (KeyExists("\\" + path)) return true;
  FIni->WriteString(Section(path), kKeyMarker, "1");
  FIni->UpdateFile();
  return true;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
  String path = Resolve(key);
  if (!KeyExists("\\" + path)) {
    if (!canCreate) return false;
    CreateKey("\\" + path);
  }
  // Opening a key resets FReadOnly to false without flushing the key open before; OpenKeyReadOnly
  // sets it again afterwards.
  FCurrentPath = path;
  FOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
  if (!OpenKey(key, false)) return false;
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  if (FOpen && !FReadOnly) FIni->UpdateFile();
  FOpen = false;
  FCurrentPath.clear();
}

bool TRegistry::DeleteKey(const String& key) {
  String s = Section(Resolve(key));
  TStringList sections;
  FIni->ReadSections(sections);
  bool any = false;
  for (Integer i = 0; i < sections.Count(); ++i) {
    String x = sections.Strings(i);
    // Erases the key together with all its descendants. The result tells whether anything matched.
    if (SameText(x, s) || StartsText(s + "\\", x)) {
      FIni->EraseSection(x);
      any = true;
    }
  }
  FIni->UpdateFile();
  return any;
}

// Always false while no key is open.
bool TRegistry::ValueExists(const String& name) { return FOpen && FIni->ValueExists(Section(FCurrentPath), name.empty() ? "@" : name); }

bool TRegistry::DeleteValue(const String& name) {
  if (!ValueExists(name)) return false;
  FIni->DeleteKey(Section(FCurrentPath), name.empty() ? "@" : name);
  return true;
}

void TRegistry::GetKeyNames(std::vector<String>& names) {
  names.clear();
  String prefix = Section(FCurrentPath) + "\\";
  TStringList sections;
  FIni->ReadSections(sections);
  for (Integer i = 0; i < sections.Count(); ++i) {
    String x = sections.Strings(i);
    // Reports only direct children, each once: with "A" open, sections "HKCU\A\B" and "HKCU\A\B\C"
    // both give "B".
    if (!StartsText(prefix, x)) continue;
    String rest = x.substr(prefix.size());
    String first = rest.substr(0, rest.find('\\'));
    bool seen = false;
    for (const String& n : names) seen = seen || SameText(n, first);
    if (!seen && !first.empty()) names.push_back(first);
  }
}

void TRegistry::GetValueNames(std::vector<String>& names) {
  names.clear();
  TStringList keys;
  FIni->ReadSection(Section(FCurrentPath), keys);
  for (Integer i = 0; i < keys.Count(); ++i)
    if (keys.Strings(i) != kKeyMarker) names.push_back(keys.Strings(i) == "@" ? String() : keys.Strings(i));
}

TRegDataType TRegistry::GetDataType(const String& name) {
  if (!ValueExists(name)) return rdUnknown;
  String raw = FIni->ReadString(Section(FCurrentPath), name.empty() ? "@" : name, "");
  if (StartsText("dword:", raw)) return rdInteger;
  if (StartsText("hex:", raw)) return rdBinary;
  return rdString;
}

// A missing string value reads as "", while a missing value of any other type throws. The result
// is the text after the first colon, so "dword:42" gives "42". A value with no colon is returned
// whole.
String TRegistry::RawValue(const String& name, TRegDataType want) {
  if (!FOpen) throw ERegistryException("No key is open");
  if (!ValueExists(name)) {
    if (want == rdString) return "";
    throw ERegistryException("Invalid data type for '" + name + "'");
  }
  String raw = FIni->ReadString(Section(FCurrentPath), name.empty() ? "@" : name, "");
  if (GetDataType(name) != want) throw ERegistryException("Invalid data type for '" + name + "'");
  auto colon = raw.find(':');
  return raw.substr(colon + 1);
}

// Refuses to write when no key is open or the key is read-only.
void TRegistry::Store(const String& name, const String& raw) {
  if (!FOpen) throw ERegistryException("No key is open");
  if (FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
  FIni->WriteString(Section(FCurrentPath), name.empty() ? "@" : name, raw);
  FIni->UpdateFile();
}

String TRegistry::ReadString(const String& name) { return RawValue(name, rdString); }
void TRegistry::WriteString(const String& name, const String& value) { Store(name, "sz:" + value); }
Integer TRegistry::ReadInteger(const String& name) { return StrToInt(RawValue(name, rdInteger)); }
void TRegistry::WriteInteger(const String& name, Integer value) { Store(name, "dword:" + IntToStr(value)); }
// Any nonzero integer reads as true.
bool TRegistry::ReadBool(const String& name) { return ReadInteger(name) != 0; }
void TRegistry::WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }
double TRegistry::ReadFloat(const String& name) {
  std::vector<Byte> b = ReadBinaryData(name);
  // A double is stored as its raw bytes in hex, so data of any other length is rejected.
  if (b.size() != sizeof(double)) throw ERegistryException("Invalid data type for '" + name + "'");
  double d;
  std::memcpy(&d, b.data(), sizeof d);
  return d;
}
void TRegistry::WriteFloat(const String& name, double value) {
  std::vector<Byte> b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  WriteBinaryData(name, b);
}
std::vector<Byte> TRegistry::ReadBinaryData(const String& name) { return FromHex(RawValue(name, rdBinary)); }
void TRegistry::WriteBinaryData(const String& name, const std::vector<Byte>& data) { Store(name, "hex:" + ToHex(data)); }
