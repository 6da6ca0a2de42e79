/*
 * Checks the INI classes. TMemIniFile keeps sections in memory and writes them to disk only on
 * UpdateFile, while TIniFile writes each change at once. The first test parses text with comments,
 * a key outside any section, padded and repeated entries. The second passes one temporary file
 * through both classes in turn, each in its own block so it is destroyed before the next one opens
 * the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {

// mkstemp creates a uniquely named empty file from the template. It is closed and removed so only
// the name remains, and '.ini' is appended, so the returned path does not exist yet.
String TempIniName() {
  char path[] = "/tmp/korvex-ini-XXXXXX";
  int fd = mkstemp(path);
  close(fd);
  DeleteFile(path);
  return String(path) + ".ini";
}

TEST(IniFiles, ParsesSectionsKeysAndValuesWithoutRegardToCase) {
  TMemIniFile ini("");
  ini.LoadFromText(
      "; comment\r\n"
      "orphan=1\n"
      "[Layout]\n"
      "  Width = 640 \n"
      "Visible=1\n"
      "Name=a=b\n"
      "[layout]\n"
      "Height=480\n"
      "[Empty]\n");
  // Sections and keys match without regard to case, spaces around key and value are trimmed, and
  // only the first '=' splits a line, so Name reads 'a=b'.
  EXPECT_EQ(ini.ReadInteger("LAYOUT", "width", 0), 640);
  EXPECT_EQ(ini.ReadInteger("Layout", "Height", 0), 480) << "a repeated section merges";
  EXPECT_TRUE(ini.ReadBool("Layout", "Visible", false));
  EXPECT_EQ(ini.ReadString("Layout", "Name", ""), "a=b");
  EXPECT_EQ(ini.ReadString("Layout", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Layout", "Name", 7), 7) << "non-numbers give the default";
  EXPECT_TRUE(ini.SectionExists("empty"));
  EXPECT_FALSE(ini.SectionExists("orphan"));
  EXPECT_TRUE(ini.ValueExists("Layout", "VISIBLE"));
  TStringList sections;
  ini.ReadSections(sections);
  // Sections are listed in first-seen order with their first spelling; the repeated [layout] adds
  // no entry.
  EXPECT_EQ(sections.CommaText(), "Layout,Empty");
}

TEST(IniFiles, WritesThroughOrOnUpdateAndReadsBack) {
  String name = TempIniName();
  {
    TMemIniFile mem(name);
    mem.WriteString("Editor", "Font", "Courier New");
    mem.WriteFloat("Editor", "Zoom", 1.25);
    EXPECT_FALSE(FileExists(name)) << "memory ini files write on UpdateFile only";
    mem.UpdateFile();
  }
  {
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("editor", "font", ""), "Courier New");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Editor", "Zoom", 0), 1.25);
    ini.WriteInteger("Editor", "Tab", 4);  // written at once
    ini.DeleteKey("Editor", "Zoom");
  }
  // again rereads the file from disk, so Tab being present and Zoom being absent show that both
  // TIniFile changes were saved.
  TMemIniFile again(name);
  EXPECT_EQ(again.ReadInteger("Editor", "Tab", 0), 4);
  EXPECT_FALSE(again.ValueExists("Editor", "Zoom"));
  // EraseSection here changes only the memory copy; the file is then deleted.
  again.EraseSection("Editor");
  EXPECT_FALSE(again.SectionExists("Editor"));
  DeleteFile(name);
}

}  // namespace
