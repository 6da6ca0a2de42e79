// Feeds arbitrary bytes to the format test, both converters (bare and with
// the resource header) and loops of TBinaryReader::SkipValue. Errors must
// come as exceptions; nothing may crash, hang or leak. Text that converts
// must convert back and forth again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"

namespace {

void Input(TMemoryStream& stream, const std::uint8_t* data, std::size_t size) {
  stream.WriteBuffer(data, static_cast<Int64>(size));
  stream.SetPosition(0);
}

String Contents(TMemoryStream& m) {
  return String(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
}

void TextToBinaryAndBack(const std::uint8_t* data, std::size_t size) {
  TMemoryStream in, binary;
  Input(in, data, size);
  try {
    ObjectTextToBinary(in, binary);
  } catch (const Exception&) {
    return;
  }
  // Text that converted is a valid stream: it must convert to text, and that
  // text back to a stream of the same size that writes the same text again
  // (extended values may lose digits beyond the 18 that text carries once).
  binary.SetPosition(0);
  TMemoryStream text, again, textAgain;
  ObjectBinaryToText(binary, text);
  text.SetPosition(0);
  ObjectTextToBinary(text, again);
  again.SetPosition(0);
  ObjectBinaryToText(again, textAgain);
  if (again.Size() != binary.Size() || Contents(text) != Contents(textAgain)) std::abort();
}

void BinaryToText(const std::uint8_t* data, std::size_t size) {
  TMemoryStream in, text;
  Input(in, data, size);
  try {
    ObjectBinaryToText(in, text);
  } catch (const Exception&) {
    return;
  }
  // What came out must be text the parser takes (float values such as NaN
  // have no text form, so only the absence of crashes is required here).
  text.SetPosition(0);
  TMemoryStream back;
  try {
    ObjectTextToBinary(text, back);
  } catch (const Exception&) {
  }
}

void ResourceForms(const std::uint8_t* data, std::size_t size) {
  TMemoryStream in, out;
  Input(in, data, size);
  TestStreamFormat(in);
  try {
    ObjectFormToBinary(in, out);
  } catch (const Exception&) {
  }
  in.SetPosition(0);
  TMemoryStream text;
  try {
    ObjectResourceToText(in, text);
  } catch (const Exception&) {
  }
}

void SkipValues(const std::uint8_t* data, std::size_t size) {
  TMemoryStream in;
  Input(in, data, size);
  try {
    TBinaryReader reader(in, 32);
    while (!reader.EndOfStream()) reader.SkipValue();
  } catch (const Exception&) {
  }
  in.SetPosition(0);
  try {
    TBinaryReader reader(in, 4096);
    reader.SkipObject();
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextToBinaryAndBack(data, size);
  BinaryToText(data, size);
  ResourceForms(data, size);
  SkipValues(data, size);
  return 0;
}
