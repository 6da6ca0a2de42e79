// Feeds arbitrary bytes to the component reader, both as a whole root
// stream and as a sequence of streams (a clipboard block), with the error
// callback handling every error it can. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TestClasses.h"

namespace {

void ReadAsRoot(const std::uint8_t* data, std::size_t size, bool handleErrors) {
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<Int64>(size));
  stream.SetPosition(0);
  TTestForm root(nullptr);
  try {
    TReader reader(stream, 64);
    reader.OnError = [handleErrors](TReader&, const String&, bool& handled) { handled = handleErrors; };
    reader.ReadRootComponent(&root);
  } catch (const Exception&) {
  }
}

void ReadAsSequence(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<Int64>(size));
  stream.SetPosition(0);
  TTestForm root(nullptr);
  try {
    TReader reader(stream, 4096);
    reader.OnError = [](TReader&, const String&, bool& handled) { handled = true; };
    reader.ReadComponents(&root, nullptr, nullptr);
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterTestClasses();
  ReadAsRoot(data, size, true);
  ReadAsRoot(data, size, false);
  ReadAsSequence(data, size);
  return 0;
}
