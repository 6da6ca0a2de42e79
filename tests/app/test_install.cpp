// cmake --install puts the program, its desktop entry, its icon and the
// form-file MIME types into the prefix, and the desktop's own tools accept
// them: desktop-file-validate and the shared MIME database's compiler.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Types.h"

namespace {

namespace fs = std::filesystem;

// Runs a command through popen with stderr merged into output; returns the exit code, or -1 when
// the command did not exit normally.
int Shell(const String& command, String& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file as bytes; a missing file gives an empty string.
String ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Install, PutsProgramDesktopEntryIconAndMimeTypesIntoThePrefix) {
  // mkdtemp replaces the XXXXXX in place and creates a new folder of that name.
  char dir[] = "/tmp/korvex-install-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  fs::path prefix = dir;
  String log;
  // Paths are wrapped in single quotes so that spaces in them survive the shell.
  ASSERT_EQ(Shell(String("'") + KORVEX_CMAKE_COMMAND + "' --install '" + KORVEX_BUILD_DIR +
                      "' --prefix '" + prefix.string() + "'",
                  log),
            0)
      << log;
  EXPECT_TRUE(fs::exists(prefix / "bin/korvex-designer"));
  EXPECT_TRUE(fs::exists(prefix / "bin/korvex-dfm"));
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/korvex-designer.svg"));
  fs::path entry = prefix / "share/applications/korvex-designer.desktop";
  ASSERT_TRUE(fs::exists(entry));
  String validate;
  EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", validate), 0) << validate;
  // Exit code 0 can still come with warnings; empty output means none were printed.
  EXPECT_EQ(validate, "");
  String text = ReadText(entry);
  EXPECT_NE(text.find("MimeType=text/x-korvex-form;application/x-korvex-form;"), String::npos);
  EXPECT_NE(text.find("Exec=korvex-designer %F"), String::npos);

  fs::path mime = prefix / "share/mime";
  String update;
  // update-mime-database compiles the installed XML packages into globs2 and magic, which the
  // checks below read.
  ASSERT_EQ(Shell("update-mime-database '" + mime.string() + "'", update), 0) << update;
  String globs = ReadText(mime / "globs2");
  EXPECT_NE(globs.find("text/x-korvex-form:*.dfm"), String::npos) << globs;
  EXPECT_NE(globs.find("application/x-korvex-form:*.dfm"), String::npos) << globs;
  String magic = ReadText(mime / "magic");
  // The magic file must hold a match for each way a form file starts: the three text openings and
  // the binary start.
  for (const char* start : {"object ", "inherited ", "inline ", "\xff\x0a"})
    EXPECT_NE(magic.find(start), String::npos) << "magic for " << start;
  EXPECT_TRUE(fs::exists(mime / "text/x-korvex-form.xml"));
  EXPECT_TRUE(fs::exists(mime / "application/x-korvex-form.xml"));
  // Reached only when every ASSERT passed; a failed one leaves the prefix in place.
  fs::remove_all(prefix);
}

}  // namespace
