/*
 * Creates a temporary folder with mkdtemp and removes it on destruction, first restoring owner
 * permissions on every directory so remove_all can delete read-only folders a test made. It also
 * reads and writes whole files, and detects hand-edited form text from its indentation.
 */
#include "tests/support/TestFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Exceptions.h"

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  String pattern = String(tmp && *tmp ? tmp : "/tmp") + "/korvex-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place in the buffer, so pattern then holds the created path.
  if (!::mkdtemp(pattern.data()))
    throw EFCreateError("Cannot create a temporary folder in " + pattern);
  FPath = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // Read-only folders a test made are opened up again so that they can go.
  for (auto it = fs::recursive_directory_iterator(FPath, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  // All errors are ignored so the destructor never throws.
  fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(FPath, ignored);
}

String TTempFolder::File(const String& name) const {
  return FPath + "/" + name;
}

std::vector<String> TTempFolder::Entries() const {
  std::vector<String> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(FPath, ignored))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

String ReadFileBytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const String& path, const String& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the data, so a failed flush also raises the error.
  out.close();
  if (!out) throw EFCreateError("Cannot create file \"" + path + "\"");
}

bool IsEditedByHand(const String& formText) {
  // Counts the blanks after each newline. On a non-blank line an odd count means hand-edited: "\n
  // Left" (3 blanks) gives true, "\n    Left" (4 blanks) does not.
  for (std::size_t p = formText.find("\n "); p != String::npos; p = formText.find("\n ", p + 1)) {
    std::size_t first = formText.find_first_not_of(' ', p + 1);
    if (first == String::npos) break;
    if ((first - p - 1) % 2 == 1 && formText[first] != '\r' && formText[first] != '\n') return true;
  }
  return false;
}
