// The platform's wildcard masks, as used for file names and for the name
// filters of property categories:
//   *        any run of characters (also none)
//   ?        exactly one character
//   [abc]    one character of the set; [a-z] ranges; [!a-z] negation
//   others   themselves
// Matching ignores case (Unicode letters too) and always covers the whole
// name. Runs in O(name x mask) at worst, never exponentially.
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

KORVEX_DECLARE_EXCEPTION(EMaskException, Exception);

class TMask {
 public:
  // Compiles the mask; an unterminated or empty set, or a range without an
  // end, raises EMaskException "'<mask>' is an invalid mask at (<n>)" with
  // the 1-based character position where the mask became invalid.
  explicit TMask(const String& mask);
  bool Matches(const String& name) const;

 private:
  enum class TKind { Literal, AnyChar, Set, Star };
  struct TRange {
    char32_t Low;
    char32_t High;
  };
  struct TToken {
    explicit TToken(TKind kind) : Kind(kind) {}
    TKind Kind;
    char32_t Char = 0;          // Literal, lower case
    bool Negated = false;       // Set
    std::vector<TRange> Ranges;  // Set, lower case
  };
  bool TokenMatches(const TToken& token, char32_t c) const;

  std::vector<TToken> FTokens;
};

bool MatchesMask(const String& name, const String& mask);
