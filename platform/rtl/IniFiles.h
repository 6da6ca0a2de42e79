// Ini files: named sections of key=value lines. TMemIniFile keeps the file in
// memory and writes it on UpdateFile; TIniFile writes every change through
// to the file at once. Section and key names are compared without regard to
// case; keys and values are trimmed of surrounding blanks.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

class TStrings;
class TStream;

class TCustomIniFile {
 public:
  explicit TCustomIniFile(String fileName) : FFileName(std::move(fileName)) {}
  virtual ~TCustomIniFile() = default;

  const String& FileName() const { return FFileName; }

  virtual String ReadString(const String& section, const String& ident, const String& def) const = 0;
  virtual void WriteString(const String& section, const String& ident, const String& value) = 0;
  virtual void ReadSection(const String& section, TStrings& keys) const = 0;
  virtual void ReadSections(TStrings& sections) const = 0;
  // The section's lines as "key=value".
  virtual void ReadSectionValues(const String& section, TStrings& values) const = 0;
  virtual void EraseSection(const String& section) = 0;
  virtual void DeleteKey(const String& section, const String& ident) = 0;
  virtual void UpdateFile() = 0;

  bool SectionExists(const String& section) const;
  bool ValueExists(const String& section, const String& ident) const;

  // Typed values; a value that does not convert gives the default.
  Integer ReadInteger(const String& section, const String& ident, Integer def) const;
  void WriteInteger(const String& section, const String& ident, Integer value);
  bool ReadBool(const String& section, const String& ident, bool def) const;
  void WriteBool(const String& section, const String& ident, bool value);
  double ReadFloat(const String& section, const String& ident, double def) const;
  void WriteFloat(const String& section, const String& ident, double value);
  TDateTime ReadDateTime(const String& section, const String& ident, TDateTime def) const;
  void WriteDateTime(const String& section, const String& ident, TDateTime value);

 private:
  String FFileName;
};

class TMemIniFile : public TCustomIniFile {
 public:
  // Loads the file when it exists; a missing file is an empty ini file.
  explicit TMemIniFile(const String& fileName);
  ~TMemIniFile() override;

  String ReadString(const String& section, const String& ident, const String& def) const override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  void ReadSection(const String& section, TStrings& keys) const override;
  void ReadSections(TStrings& sections) const override;
  void ReadSectionValues(const String& section, TStrings& values) const override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  // Writes the whole content to the file (through a temporary file, so a
  // failed write leaves the old file intact).
  void UpdateFile() override;

  void Clear();
  // The content as text lines, and replacing it from text lines.
  void GetStrings(TStrings& lines) const;
  void SetStrings(const TStrings& lines);
  void LoadFromText(const String& text);
  String SaveToText() const;

 private:
  struct Section;
  Section* FindSection(const String& name) const;
  Section& AddSection(const String& name);
  std::vector<std::unique_ptr<Section>> FSections;
};

class TIniFile : public TMemIniFile {
 public:
  using TMemIniFile::TMemIniFile;
  void WriteString(const String& section, const String& ident, const String& value) override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
};
