/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. UTF8ToUTF16 reads a lead byte
 * for the sequence length, gathers the continuation bits, replaces invalid sequences with U+FFFD
 * and splits code points above U+FFFF into surrogate pairs; UTF16ToUTF8 joins surrogate pairs back
 * and passes each code point to AppendUTF8.
 */
#include "platform/rtl/Unicode.h"

// The byte count follows the code point's size, e.g. U+00E9 gives 0xC3 then 0xA9.
void AppendUTF8(String& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

WideString UTF8ToUTF16(const String& text) {
  WideString out;
  // Each input byte yields at most one UTF-16 unit, so the result never outgrows this.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    char32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A stray continuation byte or a byte from 0xF8 up is replaced and skipped on its own.
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // A sequence cut by the end of the text gives one U+FFFD and ends decoding.
    if (i + len > n) {
      out += u'\uFFFD';
      break;
    }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Indexed by sequence length: a value below the smallest one that needs that length, such as
    // C0 80 decoding to 0, is overlong.
    static const char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = cp < kMinForLength[len];
    // Only the lead byte is skipped, so the bytes after it are decoded again; E2 41 gives U+FFFD
    // then 'A'.
    if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // e.g. U+1F600 leaves 0xF600, giving 0xD83D then 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

String UTF16ToUTF8(const WideString& text) {
  String out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high surrogate directly followed by a low one is joined; any other surrogate unit
    // becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUTF8(out, c);
  }
  return out;
}
