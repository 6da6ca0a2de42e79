// Conversions between UTF-8 (String) and UTF-16 (WideString) at the
// boundaries: streams, the widget set, wide-text properties. Invalid input
// (overlong forms, surrogates, values beyond U+10FFFF, cut sequences) becomes
// U+FFFD, one per offending byte, rather than failing.
#pragma once

#include "platform/rtl/Types.h"

WideString UTF8ToUTF16(const String& text);
String UTF16ToUTF8(const WideString& text);
// Appends one code point as UTF-8.
void AppendUTF8(String& out, char32_t codePoint);
