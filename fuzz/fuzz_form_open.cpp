// Feeds arbitrary bytes to the designer's Open reader (TMyReader with the
// event-binding list and the file's style, in text, binary with header, or
// bare binary), as File > Open reads a file: every read error is answered
// "ignore", as the read-error question's Yes or All would. What was read is
// then saved as Save writes it, with the file's style. Hostile files end in
// a reported error, never a crash or leak.
#include <cstddef>
#include <cstdint>

#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "tests/support/TestClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterTestClasses();
  for (bool ignoreErrors : {true, false}) {
    TMemoryStream file;
    file.WriteBuffer(data, static_cast<Int64>(size));
    file.SetPosition(0);
    TTestForm root(nullptr);
    TStringList events;
    TFormFileStyle style;
    try {
      ReadFormFromStream(
          file, &root, &events, {},
          [ignoreErrors](TReader&, const String&, bool& handled) { handled = ignoreErrors; },
          &style);
      TMemoryStream saved;
      WriteFormToStream(saved, &root, true, &events, &style);
    } catch (const Exception&) {
    }
  }
  return 0;
}
