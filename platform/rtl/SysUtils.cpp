#include "platform/rtl/SysUtils.h"

TFormatSettings FormatSettings;
