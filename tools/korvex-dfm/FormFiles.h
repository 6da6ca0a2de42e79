// Reading form files in either encoding, shared by the korvex-dfm commands
// (outputs are written with SaveFileAtomically).
#pragma once

#include <string>

#include "platform/rtl/Types.h"

class TMemoryStream;

// A form file that failed to load or convert; the message is one line and
// does not repeat the file name.
struct TFormFileError {
  std::string Message;
};

// What a form file held.
enum class TFormEncoding { Text, BinaryWithHeader, BareBinary };

// Loads the file and gives its root object as the bare binary component
// stream ("TPF0" and one object). Anything after the root object other than
// blanks is an error, as is a file in neither encoding.
TFormEncoding LoadFormAsBinary(const std::string& path, TMemoryStream& stream);
