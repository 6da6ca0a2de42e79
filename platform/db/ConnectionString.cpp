/*
 * Parses, edits and rebuilds connection strings as ordered key/value parts, and turns one of ours
 * into an ODBC connection string. ResolveConnectionString merges in a data link file's string,
 * maps Provider to an installed ODBC driver or the default SQLite one, and moves the login into
 * UID and PWD. Data link files are read and written here; their folder comes from an override,
 * else XDG_DATA_HOME or HOME. The UI dialogs are reached only through three process-wide
 * std::function slots, each empty until its setter is called.
 */
#include "platform/db/ConnectionString.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace fs = std::filesystem;

// ---- Parsing -------------------------------------------------------------------

std::vector<TConnectionPart> ParseConnectionString(const String& text) {
  std::vector<TConnectionPart> parts;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t eq = text.find('=', i);
    std::size_t semi = text.find(';', i);
    // A part whose '=' lies past the next ';', or that has no '=' at all, is skipped: "Flag;A=1"
    // yields only A=1.
    if (eq == String::npos || (semi != String::npos && semi < eq)) {
      // A part without '=': skipped.
      if (semi == String::npos) break;
      i = semi + 1;
      continue;
    }
    TConnectionPart part;
    part.Key = Trim(std::string_view(text).substr(i, eq - i));
    i = eq + 1;
    while (i < n && text[i] == ' ') ++i;
    // A quoted value keeps everything up to the close character, and a doubled close counts as one
    // literal: "{a}}b}" gives a}b and "'it''s'" gives it's. Text after the close, up to ';', is
    // dropped. An unterminated quote runs to the end of the string.
    if (i < n && (text[i] == '"' || text[i] == '\'' || text[i] == '{')) {
      char close = text[i] == '{' ? '}' : text[i];
      ++i;
      while (i < n) {
        if (text[i] == close) {
          if (i + 1 < n && text[i + 1] == close) {
            part.Value += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        part.Value += text[i++];
      }
      while (i < n && text[i] != ';') ++i;
    } else {
      std::size_t end = text.find(';', i);
      if (end == String::npos) end = n;
      // An unquoted value runs to the next ';' and is trimmed, so a further '=' stays in it:
      // "A=b=c" gives key A with value b=c.
      part.Value = Trim(std::string_view(text).substr(i, end - i));
      i = end;
    }
    if (i < n && text[i] == ';') ++i;
    // A part with an empty key, such as "=x", is dropped.
    if (!part.Key.empty()) parts.push_back(std::move(part));
  }
  return parts;
}

String BuildConnectionString(const std::vector<TConnectionPart>& parts) {
  String result;
  for (const TConnectionPart& p : parts) {
    if (!result.empty()) result += ';';
    // Quoting is used only where a plain value would not parse back the same: a ';' or quote
    // inside it, or a space at either end that parsing would trim. Inside the quotes each '"' is
    // doubled, so a"b is written as "a""b".
    bool quote = !p.Value.empty() && (p.Value.find_first_of(";\"'") != String::npos || p.Value.front() == ' ' ||
                                      p.Value.back() == ' ');
    result += p.Key + "=";
    if (!quote) {
      result += p.Value;
      continue;
    }
    result += '"';
    for (char c : p.Value) {
      result += c;
      if (c == '"') result += '"';
    }
    result += '"';
  }
  return result;
}

String ConnectionValue(const std::vector<TConnectionPart>& parts, const String& key) {
  for (const TConnectionPart& p : parts)
    if (SameText(p.Key, key)) return p.Value;
  return String();
}

void SetConnectionValue(std::vector<TConnectionPart>& parts, const String& key, const String& value) {
  auto it = std::find_if(parts.begin(), parts.end(), [&](const TConnectionPart& p) { return SameText(p.Key, key); });
  // An empty value removes only the first matching part. A new key goes to the end, and an
  // existing one keeps its place.
  if (value.empty()) {
    if (it != parts.end()) parts.erase(it);
    return;
  }
  if (it != parts.end()) it->Value = value;
  else parts.push_back({key, value});
}

// ---- Providers -----------------------------------------------------------------

std::vector<String> ProviderNames() {
  std::vector<String> names;
  for (const TODBCDriverInfo& d : TODBCEnvironment::Instance().Drivers()) names.push_back(d.Name);
  return names;
}

void GetProviderNames(TStrings* list) {
  list->BeginUpdate();
  list->Clear();
  for (const String& n : ProviderNames()) list->Add(n);
  list->EndUpdate();
}

// An installed driver is returned in the driver manager's own spelling, so a name that differs
// only in case comes back as listed. Failing that, a name containing '/' that names an existing
// file is taken as a driver library path.
String FindProviderDriver(const String& provider) {
  for (const String& name : ProviderNames())
    if (SameText(name, provider)) return name;
  if (provider.find('/') != String::npos && FileExists(provider)) return provider;
  return String();
}

// Tries an installed driver named exactly SQLite3, then one whose name starts with it, then a few
// usual library paths. When none of these is found, it still answers "SQLite3".
String DefaultProviderDriver() {
  std::vector<String> names = ProviderNames();
  for (const String& n : names)
    if (SameText(n, "SQLite3")) return n;
  for (const String& n : names)
    if (StartsText("SQLite3", n)) return n;
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                           "/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so",
                           "/usr/local/lib/libsqlite3odbc.so"})
    if (FileExists(path)) return path;
  return "SQLite3";
}

String ResolveConnectionString(const String& connectionString, const String& userName, const String& password) {
  std::vector<TConnectionPart> parts = ParseConnectionString(connectionString);
  String linkFile = ConnectionValue(parts, "File Name");
  if (!linkFile.empty()) {
    // The given string's own parts override the link file's. "File Name" is removed first so it is
    // not copied over. For a file holding "Data Source=a;Mode=1" and the string "File
    // Name=x.udl;Data Source=b", the result is Data Source=b;Mode=1.
    std::vector<TConnectionPart> base = ParseConnectionString(ReadDataLinkFile(DataLinkFilePath(linkFile)));
    SetConnectionValue(parts, "File Name", String());
    for (const TConnectionPart& p : parts) SetConnectionValue(base, p.Key, p.Value);
    parts = std::move(base);
  }
  String provider = ConnectionValue(parts, "Provider");
  // A login passed in wins over User ID and Password from the string. All four keys below are then
  // removed, so only UID and PWD carry the login to the driver.
  String user = userName.empty() ? ConnectionValue(parts, "User ID") : userName;
  String pass = password.empty() ? ConnectionValue(parts, "Password") : password;
  for (const char* key : {"Provider", "User ID", "Password", "Persist Security Info"})
    SetConnectionValue(parts, key, String());

  std::vector<TConnectionPart> odbc;
  // MSDASQL counts as no provider. DRIVER always goes first. An unknown provider throws EADOError.
  // The default SQLite driver is added only when the string names neither DRIVER nor DSN.
  if (!provider.empty() && !SameText(provider, "MSDASQL")) {
    String driver = FindProviderDriver(provider);
    if (driver.empty()) throw EADOError(SProviderNotFound);
    odbc.push_back({"DRIVER", driver});
  } else if (ConnectionValue(parts, "DRIVER").empty() && ConnectionValue(parts, "DSN").empty()) {
    odbc.push_back({"DRIVER", DefaultProviderDriver()});
  }
  for (const TConnectionPart& p : parts) odbc.push_back(p);
  if (!user.empty()) SetConnectionValue(odbc, "UID", user);
  if (!pass.empty()) SetConnectionValue(odbc, "PWD", pass);

  String result;
  for (const TConnectionPart& p : odbc) {
    if (!result.empty()) result += ';';
    result += p.Key + "=";
    // The driver name goes inside braces as it stands; every other value goes through
    // ODBCQuoteValue.
    result += SameText(p.Key, "DRIVER") ? "{" + p.Value + "}" : ODBCQuoteValue(p.Value);
  }
  return result;
}

// ---- Data link files -----------------------------------------------------------

namespace {
String& DataLinkDirOverride() {
  static String dir;
  return dir;
}
}  // namespace

void SetDataLinkDir(const String& directory) { DataLinkDirOverride() = directory; }

// With no override, HOME=/home/u and XDG_DATA_HOME unset or empty, this gives
// /home/u/.local/share/korvex/Data Links; with HOME unset as well, the base is /tmp. The folder is
// created on each call, and a failure to create it is ignored.
String DataLinkDir() {
  String dir = DataLinkDirOverride();
  if (dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    String base = xdg && *xdg ? String(xdg) : String(home ? home : "/tmp") + "/.local/share";
    dir = base + "/korvex/Data Links";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

String DataLinkFilePath(const String& fileName) {
  // Any '/' makes the name a path used as it stands, so "sub/x.udl" is relative to the working
  // directory, not to the data link folder.
  if (fileName.find('/') != String::npos) return fileName;
  return IncludeTrailingPathDelimiter(DataLinkDir()) + fileName;
}

void GetDataLinkFiles(TStrings* list, const String& directory) {
  String dir = directory.empty() ? DataLinkDir() : directory;
  std::vector<String> names;
  std::error_code ec;
  // Because of the error_code form, a missing or unreadable folder gives an empty list instead of
  // an exception. The .udl match ignores case.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    String name = entry.path().filename().string();
    if (SameText(ExtractFileExt(name), ".udl")) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
  list->BeginUpdate();
  list->Clear();
  for (const String& n : names) list->Add(n);
  list->EndUpdate();
}

String ReadDataLinkFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  String bytes(static_cast<std::size_t>(stream.Size()), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  String text;
  // A UTF-16 little-endian byte order mark means the rest is decoded two bytes at a time, dropping
  // an odd last byte. A UTF-8 mark is simply stripped, and anything else is taken as it is.
  if (bytes.size() >= 2 && Byte(bytes[0]) == 0xFF && Byte(bytes[1]) == 0xFE) {
    WideString w;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      w += char16_t(Byte(bytes[i]) | (Byte(bytes[i + 1]) << 8));
    text = UTF16ToUTF8(w);
  } else if (bytes.size() >= 3 && Byte(bytes[0]) == 0xEF && Byte(bytes[1]) == 0xBB && Byte(bytes[2]) == 0xBF) {
    text = bytes.substr(3);
  } else {
    text = bytes;
  }
  std::size_t pos = 0;
  // Returns the first line that is not blank, not a ';' comment and not the [oledb] header; for a
  // file written by WriteDataLinkFile, that is the connection string. The <= bound lets a last
  // line with no '\n' be read.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == String::npos) end = text.size();
    String line = Trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';' || SameText(line, "[oledb]")) continue;
    return line;
  }
  return String();
}

void WriteDataLinkFile(const String& fileName, const String& connectionString) {
  // The header and ';' line come first so that ReadDataLinkFile skips them. The text is written as
  // UTF-8 without a byte order mark.
  String text = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + connectionString + "\r\n";
  TFileStream stream(fileName, fmCreate);
  stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

// ---- Seams ---------------------------------------------------------------------

namespace {
TLoginDialogProc& LoginProc() {
  static TLoginDialogProc proc;
  return proc;
}
TPromptDataSourceProc& DataSourceProc() {
  static TPromptDataSourceProc proc;
  return proc;
}
TPromptDataLinkFileProc& LinkFileProc() {
  static TPromptDataLinkFileProc proc;
  return proc;
}
}  // namespace

void SetLoginDialogProc(TLoginDialogProc proc) { LoginProc() = std::move(proc); }
const TLoginDialogProc& LoginDialogProc() { return LoginProc(); }
void SetPromptDataSourceProc(TPromptDataSourceProc proc) { DataSourceProc() = std::move(proc); }
void SetPromptDataLinkFileProc(TPromptDataLinkFileProc proc) { LinkFileProc() = std::move(proc); }
// With no prompt set, the initial text comes back unchanged, so callers need no check of their
// own.
String PromptDataSource(const String& initial) { return DataSourceProc() ? DataSourceProc()(initial) : initial; }
String PromptDataLinkFile(const String& initial) { return LinkFileProc() ? LinkFileProc()(initial) : initial; }
