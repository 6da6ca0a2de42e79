// TRegistry: the per-user registry of the desktop platform, kept as a
// configuration file (KORVEX_REGISTRY_FILE, else
// $XDG_CONFIG_HOME/korvex/registry.ini, else ~/.config/korvex/registry.ini).
// Keys are paths ("Software\Korvex\Property Editors\Collection Editor"),
// values are typed (string, integer, boolean, float, binary).
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

KORVEX_DECLARE_EXCEPTION(ERegistryException, Exception);

using HKEY = Cardinal;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TMemIniFile;

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY v);
  const String& CurrentPath() const { return FCurrentPath; }
  // "\A\B" is absolute, "A\B" relative to the open key.
  bool OpenKey(const String& key, bool canCreate);
  bool OpenKeyReadOnly(const String& key);
  void CloseKey();
  bool KeyExists(const String& key);
  bool CreateKey(const String& key);
  bool DeleteKey(const String& key);
  bool ValueExists(const String& name);
  bool DeleteValue(const String& name);
  void GetKeyNames(std::vector<String>& names);
  void GetValueNames(std::vector<String>& names);
  TRegDataType GetDataType(const String& name);

  String ReadString(const String& name);
  void WriteString(const String& name, const String& value);
  Integer ReadInteger(const String& name);
  void WriteInteger(const String& name, Integer value);
  bool ReadBool(const String& name);
  void WriteBool(const String& name, bool value);
  double ReadFloat(const String& name);
  void WriteFloat(const String& name, double value);
  std::vector<Byte> ReadBinaryData(const String& name);
  void WriteBinaryData(const String& name, const std::vector<Byte>& data);

  // The file behind the registry (tests point it elsewhere).
  static String FileName();
  static void SetFileName(const String& fileName);

 private:
  String Section(const String& path) const;
  String Resolve(const String& key) const;
  String RawValue(const String& name, TRegDataType want);
  void Store(const String& name, const String& raw);
  HKEY FRootKey = HKEY_CURRENT_USER;
  String FCurrentPath;
  bool FOpen = false;
  bool FReadOnly = false;
  std::unique_ptr<TMemIniFile> FIni;
};
