// The shared form corpus (KORVEX_CORPUS_DIR) in GoogleTest tests. A test
// that reads it starts with KORVEX_REQUIRE_CORPUS(): without the folder the
// test is skipped with one printed reason, except in CI (CI=true), where a
// missing corpus is a failure. At its end it reports how many files it
// checked with ExpectCorpusFilesChecked, which fails when that is none.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

inline std::string CorpusMissingReason(const std::filesystem::path& corpus) {
  std::error_code ignored;
  if (std::filesystem::is_directory(corpus, ignored)) return "";
  return "no form corpus at " + corpus.string();
}

inline bool RunningInCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

#define KORVEX_REQUIRE_CORPUS()                                        \
  do {                                                                 \
    std::string korvexReason = CorpusMissingReason(KORVEX_CORPUS_DIR); \
    if (!korvexReason.empty()) {                                       \
      if (RunningInCi()) FAIL() << korvexReason << " (CI needs it)";   \
      GTEST_SKIP() << korvexReason;                                    \
    }                                                                  \
  } while (false)

// Prints "checked N corpus files (what)" and fails when N is 0.
inline void ExpectCorpusFilesChecked(long long count, const std::string& what) {
  std::cout << "checked " << count << " corpus files (" << what << ")\n";
  EXPECT_GT(count, 0) << "no corpus file was checked (" << what << ")";
}
