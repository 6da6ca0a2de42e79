/*
 * Keeps INI data as an ordered list of named sections, each an ordered list of key/value pairs,
 * with all lookups ignoring case. TCustomIniFile builds its typed reads and writes on the derived
 * class's ReadString, WriteString and section listing. TMemIniFile loads the whole file in its
 * constructor and then changes only memory until UpdateFile saves the full text through
 * SaveFileAtomically. TIniFile saves the file again after every change.
 */
#include "platform/rtl/IniFiles.h"

#include <algorithm>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// ---- TCustomIniFile -------------------------------------------------------

bool TCustomIniFile::SectionExists(const String& section) const {
  // A section with keys is found through ReadSection; an empty section is found only by listing
  // the section names.
  TStringList keys;
  ReadSection(section, keys);
  if (keys.Count() > 0) return true;
  TStringList sections;
  ReadSections(sections);
  return sections.IndexOf(section) >= 0;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident) const {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

Integer TCustomIniFile::ReadInteger(const String& section, const String& ident, Integer def) const {
  Integer value;
  // A missing key reads as "", which fails TryStrToInt, so def covers both missing and non-numeric
  // values.
  return TryStrToInt(ReadString(section, ident, ""), value) ? value : def;
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, Integer value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool def) const {
  Integer value;
  // Any nonzero integer reads as true, and non-integer text gives def.
  return TryStrToInt(ReadString(section, ident, ""), value) ? value != 0 : def;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& section, const String& ident, double def) const {
  Extended value;
  // Parses with the global FormatSettings, as WriteFloat's FloatToStr writes, which uses 15
  // significant digits.
  return TryStrToFloat(ReadString(section, ident, ""), value) ? static_cast<double>(value) : def;
}

void TCustomIniFile::WriteFloat(const String& section, const String& ident, double value) {
  WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& section, const String& ident,
                                       TDateTime def) const {
  TDateTime value;
  // Reads back the "c" form that WriteDateTime writes, both under the current global settings.
  return TryStrToDateTime(ReadString(section, ident, ""), value) ? value : def;
}

void TCustomIniFile::WriteDateTime(const String& section, const String& ident, TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value));
}

// ---- TMemIniFile ----------------------------------------------------------

struct TMemIniFile::Section {
  String Name;
  // Keeps insertion order, which SaveToText writes out unchanged.
  std::vector<std::pair<String, String>> Values;

  // Linear search ignoring case; the returned pointer into Values is invalidated by a later
  // emplace_back.
  std::pair<String, String>* Find(const String& key) {
    for (auto& kv : Values)
      if (SameText(kv.first, key)) return &kv;
    return nullptr;
  }
};

TMemIniFile::TMemIniFile(const String& fileName) : TCustomIniFile(fileName) {
  // A missing file or an empty name leaves the ini empty; otherwise the whole file is read into
  // one string.
  if (fileName.empty() || !FileExists(fileName)) return;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  String text(static_cast<std::size_t>(stream.Size()), '\0');
  if (!text.empty()) stream.ReadBuffer(text.data(), static_cast<Int64>(text.size()));
  LoadFromText(text);
}

TMemIniFile::~TMemIniFile() = default;

// Returns a non-const Section* from a const method because sections are held by unique_ptr, which
// lets const readers call Find.
TMemIniFile::Section* TMemIniFile::FindSection(const String& name) const {
  for (const auto& s : FSections)
    if (SameText(s->Name, name)) return s.get();
  return nullptr;
}

// Reuses a section that matches ignoring case, so the first spelling of the name stays. unique_ptr
// keeps section addresses stable while FSections grows.
TMemIniFile::Section& TMemIniFile::AddSection(const String& name) {
  if (Section* s = FindSection(name)) return *s;
  FSections.push_back(std::make_unique<Section>());
  FSections.back()->Name = name;
  return *FSections.back();
}

void TMemIniFile::LoadFromText(const String& text) {
  // Replaces all current content.
  Clear();
  TStringList lines;
  lines.SetText(text);
  Section* current = nullptr;
  for (Integer i = 0; i < lines.Count(); ++i) {
    String line = Trim(lines.Strings(i));
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      // Takes the text between '[' and the first ']', or the rest of the line if there is no ']';
      // example: "[ Main ] x" gives "Main". Repeated headers merge into one section.
      current = &AddSection(Trim(line.substr(1, close == String::npos ? String::npos : close - 1)));
      continue;
    }
    if (!current) continue;  // lines before the first section have no home
    // A line without '=' becomes a key with an empty value; a repeated key overwrites the earlier
    // value in place.
    std::size_t eq = line.find('=');
    String key = Trim(line.substr(0, eq));
    String value = eq == String::npos ? String() : Trim(line.substr(eq + 1));
    if (auto* kv = current->Find(key))
      kv->second = value;
    else
      current->Values.emplace_back(key, value);
  }
}

// Puts a blank line between sections. Comments and lines before the first section are not kept.
String TMemIniFile::SaveToText() const {
  String text;
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    if (i) text += sLineBreak;
    text += "[" + FSections[i]->Name + "]" + sLineBreak;
    for (const auto& kv : FSections[i]->Values) text += kv.first + "=" + kv.second + sLineBreak;
  }
  return text;
}

void TMemIniFile::GetStrings(TStrings& lines) const {
  lines.SetText(SaveToText());
}

void TMemIniFile::SetStrings(const TStrings& lines) {
  LoadFromText(lines.Text());
}

void TMemIniFile::Clear() {
  FSections.clear();
}

String TMemIniFile::ReadString(const String& section, const String& ident,
                               const String& def) const {
  Section* s = FindSection(section);
  auto* kv = s ? s->Find(ident) : nullptr;
  return kv ? kv->second : def;
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value) {
  Section& s = AddSection(section);
  if (auto* kv = s.Find(ident))
    kv->second = value;
  else
    s.Values.emplace_back(ident, value);
}

void TMemIniFile::ReadSection(const String& section, TStrings& keys) const {
  keys.BeginUpdate();
  keys.Clear();
  if (Section* s = FindSection(section))
    for (const auto& kv : s->Values) keys.Add(kv.first);
  keys.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings& sections) const {
  sections.BeginUpdate();
  sections.Clear();
  for (const auto& s : FSections) sections.Add(s->Name);
  sections.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const String& section, TStrings& values) const {
  values.BeginUpdate();
  values.Clear();
  if (Section* s = FindSection(section))
    for (const auto& kv : s->Values) values.Add(kv.first + "=" + kv.second);
  values.EndUpdate();
}

void TMemIniFile::EraseSection(const String& section) {
  // Removes every section that matches ignoring case.
  FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                 [&](const auto& s) { return SameText(s->Name, section); }),
                  FSections.end());
}

void TMemIniFile::DeleteKey(const String& section, const String& ident) {
  if (Section* s = FindSection(section))
    s->Values.erase(std::remove_if(s->Values.begin(), s->Values.end(),
                                   [&](const auto& kv) { return SameText(kv.first, ident); }),
                    s->Values.end());
}

void TMemIniFile::UpdateFile() {
  // An ini with no file name is never written.
  if (FileName().empty()) return;
  SaveFileAtomically(FileName(), SaveToText());
}

// ---- TIniFile -------------------------------------------------------------

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  // Each change rewrites the whole file.
  TMemIniFile::WriteString(section, ident, value);
  UpdateFile();
}

void TIniFile::EraseSection(const String& section) {
  TMemIniFile::EraseSection(section);
  UpdateFile();
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  TMemIniFile::DeleteKey(section, ident);
  UpdateFile();
}
