/*
 * Compiles a wildcard mask into a token list once, then matches names against it code point by
 * code point, after lower-casing the mask and the name the same way.
 */
#include "platform/rtl/Masks.h"

#include "platform/rtl/SysUtils.h"

namespace {

// Lower-cased code points of UTF-8 text (malformed bytes become U+FFFD).
std::u32string LowerCodePoints(const String& text) {
  const WideString wide = UTF8Decode(AnsiLowerCase(text));
  std::u32string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    // Joins a UTF-16 surrogate pair into one code point, so a character above U+FFFF is a single
    // token and matches a single '?'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    }
    out += c;
  }
  return out;
}

}  // namespace

TMask::TMask(const String& mask) {
  const std::u32string m = LowerCodePoints(mask);
  const auto invalid = [&mask](std::size_t index) {
    throw EMaskException("'" + mask + "' is an invalid mask at (" + std::to_string(index + 1) + ")");
  };
  for (std::size_t i = 0; i < m.size(); ++i) {
    const char32_t c = m[i];
    if (c == U'*') {
      // Consecutive stars fold into one token, so "a**b" matches exactly like "a*b".
      if (FTokens.empty() || FTokens.back().Kind != TKind::Star) FTokens.emplace_back(TKind::Star);
    } else if (c == U'?') {
      FTokens.emplace_back(TKind::AnyChar);
    } else if (c == U'[') {
      TToken set(TKind::Set);
      ++i;
      if (i < m.size() && m[i] == U'!') {
        set.Negated = true;
        ++i;
      }
      // Each set member is a single character or a low-high range. For "[a-]" the '-' is followed
      // by ']', and the mask is rejected at the ']', position 4.
      for (; i < m.size() && m[i] != U']'; ++i) {
        TRange range{m[i], m[i]};
        if (i + 1 < m.size() && m[i + 1] == U'-') {
          i += 2;
          if (i >= m.size()) invalid(i);
          if (m[i] == U']') invalid(i);
          range.High = m[i];
        }
        set.Ranges.push_back(range);
      }
      // Reached when the mask ends inside the set, or for "[]". For "[ab" the index equals the
      // mask length 3, which is reported as position 4.
      if (i >= m.size() || set.Ranges.empty()) invalid(i);
      FTokens.push_back(std::move(set));
    } else {
      TToken literal(TKind::Literal);
      literal.Char = c;
      FTokens.push_back(std::move(literal));
    }
  }
}

bool TMask::TokenMatches(const TToken& token, char32_t c) const {
  switch (token.Kind) {
    case TKind::Literal:
      return token.Char == c;
    case TKind::AnyChar:
      return true;
    case TKind::Set: {
      bool in = false;
      for (const TRange& r : token.Ranges) {
        if (c >= r.Low && c <= r.High) {
          in = true;
          break;
        }
      }
      // A negated set flips membership: for "[!a-c]", 'b' gives in = true and so no match.
      return in != token.Negated;
    }
    case TKind::Star:
      break;
  }
  return false;
}

// Greedy matching that backtracks only to the most recent star: every star
// before it can already absorb whatever the later one would give back.
bool TMask::Matches(const String& name) const {
  const std::u32string s = LowerCodePoints(name);
  const std::size_t n = s.size();
  const std::size_t m = FTokens.size();
  std::size_t i = 0;
  std::size_t p = 0;
  std::size_t starToken = m;  // none yet
  std::size_t starName = 0;
  // On a mismatch after a star, the star takes one more name character and matching restarts just
  // after it. For "*b" against "aab", the star takes "", then "a", then "aa", and then 'b'
  // matches.
  while (i < n) {
    if (p < m && FTokens[p].Kind == TKind::Star) {
      starToken = p++;
      starName = i;
    } else if (p < m && TokenMatches(FTokens[p], s[i])) {
      ++p;
      ++i;
    } else if (starToken != m) {
      p = starToken + 1;
      i = ++starName;
    } else {
      return false;
    }
  }
  while (p < m && FTokens[p].Kind == TKind::Star) ++p;
  // Trailing stars were skipped above; the match holds only when every token has been used.
  return p == m;
}

bool MatchesMask(const String& name, const String& mask) { return TMask(mask).Matches(name); }
