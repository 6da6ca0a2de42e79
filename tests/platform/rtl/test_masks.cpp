/*
 * Checks wildcard masks as MatchesMask and TMask apply them. The whole name must match; '*' takes
 * any run of characters, '?' exactly one, and brackets a set of characters or ranges negated by
 * '!', all without regard to case. A multi-byte UTF-8 sequence counts as one character. A
 * malformed mask throws EMaskException when a TMask is built or inside MatchesMask, and matching
 * must stay fast on long names with many stars.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Masks.h"

namespace {

TEST(Masks, MatchTable) {
  // '*.*' needs a literal dot. Inside brackets, '*' and '?' are plain characters. '[!a-f]' still
  // consumes one character, so 'x' alone fails. '*an*an' fails on 'banana' because the mask must
  // reach the end of the name.
  const struct {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "", true},
      {"*", "Caption", true},
      {"", "", true},
      {"", "a", false},
      {"Caption", "caption", true},  // case-insensitive
      {"Caption", "Captions", false},
      {"Cap*", "Caption", true},
      {"*tion", "Caption", true},
      {"*pt*", "Caption", true},
      {"*pt*", "Color", false},
      {"C?lor", "Color", true},
      {"C?lor", "Clor", false},
      {"?", "", false},
      {"??", "ab", true},
      {"*.*", "form.dfm", true},
      {"*.*", "form", false},
      {"*.dfm", "a.b.DFM", true},
      {"[abc]*", "Button", true},
      {"[abc]*", "Edit", false},
      {"[a-f]x", "Dx", true},
      {"[A-F]x", "dx", true},
      {"[a-f]x", "gx", false},
      {"[!a-f]x", "gx", true},
      {"[!a-f]x", "ax", false},
      {"[!a-f]x", "x", false},
      {"[a-cx-z0-9]", "y", true},
      {"[a-cx-z0-9]", "5", true},
      {"[a-cx-z0-9]", "m", false},
      {"[*?]", "*", true},
      {"[*?]", "a", false},
      {"On*", "OnClick", true},
      {"On*", "Font", false},
      {"a*b*c", "abc", true},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "acb", false},
      {"*a", "banana", true},
      {"*an*an", "banana", false},
      {"*an*na", "banana", true},
      {"****a", "bbbba", true},
      {"****a", "bbbbb", false},
      {"\xC3\x84*", "\xC3\xA4pfel", true},  // Unicode letters ignore case too
      {"?pfel", "\xC3\xA4pfel", true},       // one character, two bytes
      {"[\xC3\xA0-\xC3\xBF]", "\xC3\x89", true},
  };
  // MatchesMask takes the name first and the mask second.
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << "mask '" << c.mask << "' name '" << c.name << "'";
  }
  const TMask mask("*Color");
  EXPECT_TRUE(mask.Matches("FontColor"));
  EXPECT_FALSE(mask.Matches("Colors"));
}

TEST(Masks, PathologicalPatternsStayPolynomial) {
  // Exponential backtracking would never finish these.
  const String name(20000, 'a');
  // A name of 20000 'a's against twelve '*a' pairs and a final 'b' must still fail in reasonable
  // time.
  EXPECT_FALSE(MatchesMask(name, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(MatchesMask(name + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_FALSE(MatchesMask(name, String(5000, '*') + "b"));
}

TEST(Masks, InvalidMasks) {
  const struct {
    const char* mask;
    const char* message;
  } cases[] = {
      {"[abc", "'[abc' is an invalid mask at (5)"},
      {"x[", "'x[' is an invalid mask at (3)"},
      {"[]", "'[]' is an invalid mask at (2)"},
      {"[!]", "'[!]' is an invalid mask at (3)"},
      {"[a-]", "'[a-]' is an invalid mask at (4)"},
      {"[a-", "'[a-' is an invalid mask at (4)"},
  };
  // Positions are 1-based: either the offending character, such as the ']' closing an empty set at
  // 2 in '[]', or one past the end when the mask stops inside a set, as 5 for the four-character
  // '[abc'.
  for (const auto& c : cases) {
    try {
      TMask mask(c.mask);
      ADD_FAILURE() << c.mask << " compiled";
    } catch (const EMaskException& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), "EMaskException");
    }
  }
  EXPECT_THROW(MatchesMask("a", "[a"), EMaskException);
}

}  // namespace
