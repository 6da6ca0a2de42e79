// Reading form files in either encoding and writing outputs safely, shared
// by the korvex-dfm commands.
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

// Writes data to path through a temporary file in the same folder that is
// renamed over path only when it is complete, so an existing file is
// either replaced whole or left as it was. A new file gets the usual
// permissions, a replaced one keeps its own.
void WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
