// Corpus tests read the shared form-file corpus beside the checkout
// (KORVEX_CORPUS_DIR). A clone without it still passes: each corpus test
// skips with one line saying why. Under CI (CI=true) the corpus must be
// there, and a missing one fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

inline bool KorvexCorpusPresent() {
  return std::filesystem::is_directory(std::filesystem::path(KORVEX_CORPUS_DIR) / "forms-a");
}

inline bool KorvexRunsUnderCI() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

#define KORVEX_REQUIRE_CORPUS()                                                                 \
  do {                                                                                          \
    if (!KorvexCorpusPresent()) {                                                               \
      if (KorvexRunsUnderCI()) FAIL() << "corpus not found at " KORVEX_CORPUS_DIR " (CI=true)"; \
      GTEST_SKIP() << "corpus not found at " KORVEX_CORPUS_DIR;                                 \
    }                                                                                           \
  } while (false)
