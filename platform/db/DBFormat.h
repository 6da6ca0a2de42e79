// Number formatting with format strings, as the display and edit formats
// of numeric fields use them ("#,##0.00", "0.0E+00", "$#,##0;($#,##0);Zero").
#pragma once

#include "platform/rtl/Types.h"

// Sections "positive;negative;zero"; '0' a digit that is always shown, '#'
// a digit shown when significant, '.' the decimal separator, ',' anywhere
// in the integer part turns on thousand separators, "E+"/"E-" (either
// case) scientific notation with the exponent digits given by the '0's
// that follow, quoted text literally, other characters as they are
// around the number. An empty format gives the general format with 15
// digits.
String DBFormatFloat(const String& format, double value);
