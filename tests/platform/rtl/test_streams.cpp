// Streams (memory, string, file with share modes, resource) and the value
// level of the binary component stream (TBinaryReader / TBinaryWriter).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TestFiles.h"

namespace {

// Each int is truncated to a char, so values from 0x80 to 0xFF and the va* constants can be listed
// as plain numbers.
String Bytes(std::initializer_list<int> values) {
  String s;
  for (int v : values) s.push_back(char(v));
  return s;
}

// Copies exactly Size() bytes from the start of the buffer, whatever the current position is.
String Contents(TMemoryStream& m) {
  return String(static_cast<const char*>(m.Memory()), std::size_t(m.Size()));
}

// ------------------------------------------------------------ memory streams

TEST(MemoryStream, WriteReadSeekAndSize) {
  TMemoryStream m;
  m.WriteBuffer("hello world", 11);
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Position(), 11);
  // With 11 bytes, seeking -5 from the end lands at 6.
  EXPECT_EQ(m.Seek(-5, soFromEnd), 6);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 5);  // short read at the end is not an error
  EXPECT_STREQ(buf, "world");
  // At the end a Read returns 0 rather than raising.
  EXPECT_EQ(m.Read(buf, 1), 0);
  // After the read the position is 11, so -11 from the current position is 0; a negative absolute
  // position then raises.
  EXPECT_EQ(m.Seek(-11, soFromCurrent), 0);
  EXPECT_THROW(m.Seek(-1, soFromBeginning), EStreamError);
}

TEST(MemoryStream, WritingBeyondTheEndFillsTheGapWithZeros) {
  TMemoryStream m;
  m.WriteBuffer("ab", 2);
  // The position may pass the end; the write at 5 fills offsets 2 to 4 with zeros.
  m.SetPosition(5);
  m.WriteBuffer("c", 1);
  EXPECT_EQ(Contents(m), Bytes({'a', 'b', 0, 0, 0, 'c'}));
}

TEST(MemoryStream, SetSizeGrowsWithZerosAndTruncatesThePosition) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  // Shrinking below the position (6) pulls the position back to the new size.
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(Contents(m), "abc");
  m.SetSize(5);
  EXPECT_EQ(Contents(m), Bytes({'a', 'b', 'c', 0, 0}));
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
  // Clear also releases the buffer, so capacity returns to 0.
  EXPECT_EQ(m.Capacity(), 0);
}

TEST(MemoryStream, ManySmallWritesKeepEveryByte) {
  TMemoryStream m;
  // 100000 one-byte writes force the buffer to grow many times; each byte is i*7 truncated, and
  // every 997th one is checked.
  for (int i = 0; i < 100000; ++i) {
    Byte b = Byte(i * 7);
    m.WriteBuffer(&b, 1);
  }
  ASSERT_EQ(m.Size(), 100000);
  const Byte* p = static_cast<const Byte*>(m.Memory());
  for (int i = 0; i < 100000; i += 997) EXPECT_EQ(p[i], Byte(i * 7));
}

TEST(MemoryStream, ShortTransfersRaiseTheFixedMessages) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[4];
  try {
    // From position 1 only 2 of the 4 bytes exist, so ReadBuffer raises.
    m.ReadBuffer(buf, 4);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_EQ(m.Position(), 3);  // what could be read was read
}

TEST(MemoryStream, CopyFromWithCountZeroCopiesTheWholeSource) {
  TStringStream source("0123456789");
  source.SetPosition(7);
  TMemoryStream dest;
  // A count of 0 copies the whole source from its start, ignoring position 7, and returns 10.
  EXPECT_EQ(dest.CopyFrom(source, 0), 10);
  EXPECT_EQ(Contents(dest), "0123456789");
  source.SetPosition(2);
  TMemoryStream part;
  // A positive count copies from the current position: 3 bytes from 2 give "234" and leave the
  // source at 5.
  EXPECT_EQ(part.CopyFrom(source, 3), 3);
  EXPECT_EQ(Contents(part), "234");
  // Only 5 bytes remain after position 5, so asking for 100 raises EReadError.
  EXPECT_THROW(part.CopyFrom(source, 100), EReadError);
}

TEST(MemoryStream, LoadAndSaveThroughStreamsAndFiles) {
  TTempFolder dir;
  TStringStream text("form data");
  text.SetPosition(4);
  TMemoryStream m;
  m.LoadFromStream(text);  // the whole stream, not from its position
  EXPECT_EQ(Contents(m), "form data");
  // After loading, the position is rewound to 0.
  EXPECT_EQ(m.Position(), 0);
  m.SaveToFile(dir.File("a.bin"));
  TMemoryStream back;
  back.LoadFromFile(dir.File("a.bin"));
  EXPECT_EQ(Contents(back), "form data");
  TStringStream out;
  back.SaveToStream(out);
  EXPECT_EQ(out.DataString(), "form data");
}

TEST(StringStream, DataStringAndReadString) {
  TStringStream s("abc");
  EXPECT_EQ(s.Position(), 0);
  s.Seek(0, soFromEnd);
  // Seeking to the end first makes WriteString append instead of overwriting "abc".
  s.WriteString("def");
  EXPECT_EQ(s.DataString(), "abcdef");
  s.SetPosition(2);
  EXPECT_EQ(s.ReadString(3), "cde");
  // Only 1 byte is left after position 5, so ReadString returns just "f" rather than raising.
  EXPECT_EQ(s.ReadString(10), "f");
}

// -------------------------------------------------------------- file streams

TEST(FileStream, CreateTruncatesAndOpenModesLimitAccess) {
  TTempFolder dir;
  String path = dir.File("f.txt");
  WriteFileBytes(path, "a long first content");
  // Writing the shorter content must truncate, or the tail of the first one would remain.
  WriteFileBytes(path, "short");
  EXPECT_EQ(ReadFileBytes(path), "short");

  {
    TFileStream readOnly(path, fmOpenRead);
    char c;
    EXPECT_EQ(readOnly.Read(&c, 1), 1);
    // A read-only stream reads but raises EWriteError on write.
    EXPECT_THROW(readOnly.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream writeOnly(path, fmOpenWrite);
    writeOnly.Seek(0, soFromEnd);
    writeOnly.WriteBuffer("!", 1);
    char c;
    // A write-only stream returns 0 from Read instead of raising.
    EXPECT_EQ(writeOnly.Read(&c, 1), 0);
  }
  {
    TFileStream both(path, fmOpenReadWrite);
    // 6 bytes: "short" plus the "!" appended above; SetSize(2) then truncates the file to "sh".
    EXPECT_EQ(both.Size(), 6);
    both.SetSize(2);
    char buf[4] = {};
    both.SetPosition(0);
    EXPECT_EQ(both.Read(buf, 4), 2);
    EXPECT_STREQ(buf, "sh");
  }
}

struct FileErrorCase {
  const char* Label;
  Word Mode;
  // The path is built from the folder when the case runs, since each case needs a path inside
  // `dir`.
  std::function<String(const TTempFolder&)> Path;
  const char* Prefix;  // message start, before the quoted file name
  // Chooses which of the two exception types the case expects.
  bool CreateError;
};

TEST(FileStream, OpenAndCreateFailuresNameTheFileAndTheReason) {
  TTempFolder dir;
  const FileErrorCase cases[] = {
      {"missing file", fmOpenRead, [](const TTempFolder& d) { return d.File("missing.dfm"); },
       "Cannot open file \"", false},
      {"missing folder", fmCreate, [](const TTempFolder& d) { return d.File("no/such/x.dfm"); },
       "Cannot create file \"", true},
      {"folder as file", fmOpenRead, [](const TTempFolder& d) { return d.File(""); },
       "Cannot open file \"", false},
  };
  for (const FileErrorCase& c : cases) {
    SCOPED_TRACE(c.Label);
    String path = c.Path(dir);
    try {
      TFileStream f(path, c.Mode);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.CreateError);
      // rfind at 0 is a starts-with test: the message begins with the prefix, the quoted path and
      // ". ".
      EXPECT_EQ(e.Message().rfind(c.Prefix + path + "\". ", 0), 0u) << e.Message();
      // The 3 covers the closing quote, period and space; a longer message means a reason follows
      // them.
      EXPECT_GT(e.Message().size(), std::strlen(c.Prefix) + path.size() + 3);
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.CreateError);
      EXPECT_EQ(e.Message().rfind(c.Prefix + path + "\". ", 0), 0u) << e.Message();
      EXPECT_GT(e.Message().size(), std::strlen(c.Prefix) + path.size() + 3);
    }
  }
}

struct ShareCase {
  const char* Label;
  Word First;
  Word Second;
  // Whether the second open is expected to succeed while the first stream is still open.
  bool SecondOpens;
};

TEST(FileStream, ShareModesBetweenStreams) {
  const ShareCase cases[] = {
      {"deny write refuses a writer", fmOpenRead | fmShareDenyWrite, fmOpenWrite, false},
      {"deny write refuses read-write", fmOpenRead | fmShareDenyWrite, fmOpenReadWrite, false},
      {"deny write lets readers in", fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone,
       true},
      {"two deny-write readers", fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite,
       true},
      {"a writer refuses deny write", fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite,
       false},
      {"deny none lets writers in", fmOpenRead | fmShareDenyNone, fmOpenReadWrite, true},
      {"exclusive refuses readers", fmOpenReadWrite | fmShareExclusive, fmOpenRead, false},
      {"deny read refuses readers", fmOpenWrite | fmShareDenyRead, fmOpenRead, false},
      {"deny read lets writers in", fmOpenWrite | fmShareDenyRead, fmOpenWrite, true},
      {"create is exclusive", fmCreate, fmOpenRead, false},
      {"create refused while denied", fmOpenRead | fmShareDenyWrite, fmCreate, false},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each case gets a fresh folder and file, so no lock or content carries over between cases.
    TTempFolder dir;
    String path = dir.File("shared.dfm");
    WriteFileBytes(path, "keep me");
    {
      TFileStream first(path, c.First);
      if (c.SecondOpens) {
        // The temporary stream is opened and closed at once; only whether the constructor raises
        // matters.
        EXPECT_NO_THROW(TFileStream(path, c.Second));
      } else {
        EXPECT_THROW(TFileStream(path, c.Second), EStreamError);
      }
    }
    // Once the first stream is closed nothing is held any more.
    EXPECT_NO_THROW(TFileStream(path, c.Second));
    // fmCreate truncates the file, so the content is checked only when neither open used it.
    if (c.First != fmCreate && c.Second != fmCreate) {
      EXPECT_EQ(ReadFileBytes(path), "keep me");
    }
  }
}

TEST(FileStream, RefusedCreateLeavesTheFileIntact) {
  TTempFolder dir;
  String path = dir.File("held.dfm");
  WriteFileBytes(path, "precious");
  // The holder stays open for the whole test so the create is refused while it holds deny-write.
  TFileStream holder(path, fmOpenRead | fmShareDenyWrite);
  try {
    TFileStream f(path, fmCreate);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot create file \"" + path + "\". ", 0), 0u);
  }
  EXPECT_EQ(ReadFileBytes(path), "precious");
}

TEST(FileStream, DenyWriteHoldsAgainstAnotherProcess) {
  TTempFolder dir;
  String path = dir.File("locked.dfm");
  WriteFileBytes(path, "data");
  // Forks a child that tries a read-write open and reports 1 on success, 2 on refusal and -1 if it
  // did not exit normally.
  auto childCanWrite = [&]() {
    pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        TFileStream f(path, fmOpenReadWrite);
        code = 1;
      } catch (...) {
        code = 2;
      }
      ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  {
    TFileStream holder(path, fmOpenRead | fmShareDenyWrite);
    // The child is refused while the holder is open and succeeds once it is closed, so the share
    // mode is visible across processes.
    EXPECT_EQ(childCanWrite(), 2);
  }
  EXPECT_EQ(childCanWrite(), 1);
}

// ---------------------------------------------------------- resource streams

TEST(ResourceStream, FindsRegisteredDataByNameAndType) {
  static const char kData[] = "resource bytes";
  // The length leaves out the trailing NUL of the literal.
  RegisterResource("TESTDATA", RT_RCDATA, kData, sizeof kData - 1);
  TResourceStream r("testdata", RT_RCDATA);  // names compare without case
  EXPECT_EQ(r.Size(), Int64(sizeof kData - 1));
  String s(std::size_t(r.Size()), '\0');
  r.ReadBuffer(s.data(), r.Size());
  EXPECT_EQ(s, kData);
  // A resource stream is read-only, so writing raises.
  EXPECT_THROW(r.WriteBuffer("x", 1), EStreamError);
  // The same name registered under another type is not found.
  EXPECT_EQ(FindResource("TESTDATA", RT_BITMAP), nullptr);
}

TEST(ResourceStream, UnknownNameRaisesResNotFound) {
  try {
    TResourceStream r("NOSUCHRES", RT_RCDATA);
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOSUCHRES not found");
  }
}

// ------------------------------------------------------- binary value writer

struct IntegerCase {
  Int64 Value;
  String Expected;
};

TEST(BinaryWriter, IntegersTakeTheSmallestType) {
  // Each value takes the smallest signed type that holds it, stored little-endian: 128 needs
  // vaInt16 with bytes 80 00, and -129 is 0xFF7F, stored 7F FF.
  const IntegerCase cases[] = {
      {0, Bytes({vaInt8, 0})},
      {-128, Bytes({vaInt8, 0x80})},
      {127, Bytes({vaInt8, 0x7F})},
      {128, Bytes({vaInt16, 0x80, 0})},
      {-129, Bytes({vaInt16, 0x7F, 0xFF})},
      {32767, Bytes({vaInt16, 0xFF, 0x7F})},
      {32768, Bytes({vaInt32, 0, 0x80, 0, 0})},
      {-2147483648LL, Bytes({vaInt32, 0, 0, 0, 0x80})},
      {2147483648LL, Bytes({vaInt64, 0, 0, 0, 0x80, 0, 0, 0, 0})},
      {-2147483649LL, Bytes({vaInt64, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TMemoryStream m;
    {
      // The writer lives in its own block so it is closed before the stream is inspected, since
      // bytes may still sit in its buffer.
      TBinaryWriter w(m);
      w.WriteInt64(c.Value);
    }
    EXPECT_EQ(Contents(m), c.Expected);
    m.SetPosition(0);
    TBinaryReader r(m);
    EXPECT_EQ(r.ReadInt64(), c.Value);
  }
}

struct StringCase {
  const char* Label;
  String Text;
  TValueType Type;
};

TEST(BinaryWriter, StringTypesFollowTheContent) {
  // A vaString length fits in one byte, so 255 bytes is its limit and 256 needs vaLString; any
  // non-ASCII byte switches to vaWString.
  const StringCase cases[] = {
      {"short ASCII", "Button1", vaString},
      {"empty", "", vaString},
      {"255 ASCII bytes", String(255, 'x'), vaString},
      {"256 ASCII bytes", String(256, 'x'), vaLString},
      {"non-ASCII", "Copyright \xC2\xA9", vaWString},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TMemoryStream m;
    {
      TBinaryWriter w(m);
      w.WriteString(c.Text);
    }
    ASSERT_GT(m.Size(), 0);
    EXPECT_EQ(static_cast<const Byte*>(m.Memory())[0], c.Type);
    m.SetPosition(0);
    TBinaryReader r(m);
    EXPECT_EQ(r.ReadString(), c.Text);
    // Reaching the end proves ReadString used the whole encoded value.
    EXPECT_TRUE(r.EndOfStream());
  }
}

TEST(BinaryWriter, IdentifiersWithTheirOwnValueTypes) {
  // False, True, nil and Null get single-byte types regardless of letter case; any other
  // identifier is vaIdent, a length byte and its text.
  const std::pair<const char*, String> cases[] = {
      {"False", Bytes({vaFalse})},
      {"true", Bytes({vaTrue})},
      {"nil", Bytes({vaNil})},
      {"Null", Bytes({vaNull})},
      {"alClient", Bytes({vaIdent, 8}) + "alClient"},
  };
  for (const auto& [ident, expected] : cases) {
    SCOPED_TRACE(ident);
    TMemoryStream m;
    {
      TBinaryWriter w(m);
      w.WriteIdent(ident);
    }
    EXPECT_EQ(Contents(m), expected);
  }
}

TEST(BinaryWriter, PrefixSignatureAndPositionAcrossTheBuffer) {
  TMemoryStream m;
  TBinaryWriter w(m, 16);
  w.WriteSignature();
  // Both flags give the byte 0xF3, followed by 300 as vaInt16, little-endian 2C 01: 4 signature
  // bytes plus 4 prefix bytes give position 8.
  w.WritePrefix(kPrefixInherited | kPrefixChildPos, 300);
  w.WritePrefix(0, 5);  // no flags: nothing
  EXPECT_EQ(w.Position(), 8);
  String big(100, 'z');
  // 100 bytes through a 16-byte buffer; Position counts buffered bytes too, so it reads 108 before
  // the flush.
  w.Write(big.data(), Int64(big.size()));
  EXPECT_EQ(w.Position(), 108);
  w.FlushBuffer();
  EXPECT_EQ(m.Size(), 108);
  EXPECT_EQ(Contents(m).substr(0, 8), String("TPF0") + Bytes({0xF3, vaInt16, 0x2C, 0x01}));
}

// ------------------------------------------------------- binary value reader

// Writes one of every value type, then reads each back and skips each.
void WriteEveryValue(TBinaryWriter& w) {
  w.WriteInteger(-5);
  w.WriteInt64(1LL << 40);
  w.WriteBoolean(true);
  w.WriteFloat(1.5L);
  w.WriteSingle(2.25f);
  w.WriteDouble(0.1);
  w.WriteCurrency(Currency{125000});
  w.WriteDate(41352.5);
  w.WriteString("abc");
  w.WriteString(String(300, 'q'));
  w.WriteWideString(u"wide \u2192");
  w.WriteUTF8String("utf8 \xC2\xA9");
  w.WriteIdent("alTop");
  w.WriteIdent("nil");
  w.WriteBinary("\x01\x02\x03", 3);
  w.WriteSet({"akLeft", "akTop"});
  // The nested lists form one value as a whole, as does the collection below.
  w.WriteListBegin();
  w.WriteInteger(1);
  w.WriteListBegin();
  w.WriteString("nested");
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteValue(vaCollection);
  // A collection holds the order integer, then one list per item, then a closing end marker.
  w.WriteInteger(3);  // item order
  w.WriteListBegin();
  w.WriteStr("Width");
  w.WriteInteger(50);
  w.WriteListEnd();
  w.WriteListBegin();
  w.WriteListEnd();
  w.WriteListEnd();
}
// The 18 top-level values above: 16 scalar values, the outer list and the collection.
constexpr int kEveryValueCount = 18;

TEST(BinaryReader, ReadsEveryValueType) {
  TMemoryStream m;
  {
    TBinaryWriter w(m);
    WriteEveryValue(w);
  }
  m.SetPosition(0);
  TBinaryReader r(m, 16);  // a small buffer crosses many refills
  EXPECT_EQ(r.ReadInteger(), -5);
  EXPECT_EQ(r.ReadInt64(), 1LL << 40);
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_EQ(r.ReadFloat(), 1.5L);
  EXPECT_EQ(r.ReadSingle(), 2.25f);
  EXPECT_EQ(r.ReadDouble(), 0.1);
  EXPECT_EQ(r.ReadCurrency().Scaled, 125000);
  EXPECT_EQ(r.ReadDate(), 41352.5);
  EXPECT_EQ(r.ReadString(), "abc");
  EXPECT_EQ(r.ReadString(), String(300, 'q'));
  EXPECT_EQ(r.ReadWideString(), u"wide \u2192");
  EXPECT_EQ(r.ReadString(), "utf8 \xC2\xA9");
  EXPECT_EQ(r.ReadIdent(), "alTop");
  EXPECT_EQ(r.ReadIdent(), "nil");
  EXPECT_EQ(r.ReadBinary(), (std::vector<Byte>{1, 2, 3}));
  EXPECT_EQ(r.ReadSet(), (std::vector<String>{"akLeft", "akTop"}));
  r.ReadListBegin();
  EXPECT_EQ(r.ReadInteger(), 1);
  r.ReadListBegin();
  EXPECT_EQ(r.ReadString(), "nested");
  // EndOfList is true before the end marker is read.
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  r.ReadListEnd();
  // The collection is read by hand: its value type, the order integer, then each item as a list.
  EXPECT_EQ(r.ReadValue(), vaCollection);
  EXPECT_EQ(r.ReadInteger(), 3);
  r.ReadListBegin();
  EXPECT_EQ(r.ReadStr(), "Width");
  EXPECT_EQ(r.ReadInteger(), 50);
  r.ReadListEnd();
  r.ReadListBegin();
  r.ReadListEnd();
  r.ReadListEnd();
  EXPECT_TRUE(r.EndOfStream());
}

TEST(BinaryReader, SkipValueSkipsEveryTypeWhole) {
  TMemoryStream m;
  {
    TBinaryWriter w(m);
    WriteEveryValue(w);
  }
  m.SetPosition(0);
  TBinaryReader r(m, 16);
  int count = 0;
  while (!r.EndOfStream()) {
    // Each call consumes one top-level value including everything nested in it.
    r.SkipValue();
    ++count;
  }
  EXPECT_EQ(count, kEveryValueCount);
}

TEST(BinaryReader, WidensValuesAsThePlatformDoes) {
  TMemoryStream m;
  {
    TBinaryWriter w(m);
    w.WriteInteger(7);
    w.WriteInteger(8);
    w.WriteSingle(0.5f);
    w.WriteInteger(3);
    w.WriteString("x");
    w.WriteValue(vaFalse);
    w.WriteValue(vaTrue);
    w.WriteValue(vaNull);
  }
  m.SetPosition(0);
  TBinaryReader r(m);
  // Reads widen: integer to float and Int64, single to double, integer 3 to currency scaled by
  // 10000 (30000), a one-character string to a char, and the false, true and null types to
  // identifier names.
  EXPECT_EQ(r.ReadFloat(), 7.0L);
  EXPECT_EQ(r.ReadInt64(), 8);
  EXPECT_EQ(r.ReadDouble(), 0.5);
  EXPECT_EQ(r.ReadCurrency().Scaled, 30000);
  EXPECT_EQ(r.ReadChar(), u'x');
  EXPECT_EQ(r.ReadIdent(), "False");
  EXPECT_EQ(r.ReadIdent(), "True");
  EXPECT_EQ(r.ReadIdent(), "Null");
}

TEST(BinaryReader, SingleByteStringsAreWindows1252) {
  TStringStream m(Bytes({vaString, 3, 0x80, 0xA9, 'x'}));
  TBinaryReader r(m);
  // Each high byte is mapped through Windows-1252 to its UTF-8 form, so 3 input bytes become 6
  // output bytes.
  EXPECT_EQ(r.ReadString(), "\xE2\x82\xAC\xC2\xA9x");
}

TEST(BinaryReader, FlushBufferGivesUnreadBytesBack) {
  // The zeros make the stream longer than the buffer, so the reader fetches far beyond the 2 bytes
  // it uses.
  TStringStream m(Bytes({vaInt8, 1, vaInt8, 2, vaInt8, 3}) + String(5000, '\0'));
  {
    TBinaryReader r(m, 4096);
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.Position(), 2);
  }  // the destructor flushes
  // The unread bytes were given back, so the stream sits at 2, not at the end of the fetched
  // buffer.
  EXPECT_EQ(m.Position(), 2);
  TBinaryReader r(m, 4096);
  EXPECT_EQ(r.ReadInteger(), 2);
  r.FlushBuffer();
  EXPECT_EQ(m.Position(), 4);
  // Setting the reader's position moves the underlying stream, so the first value can be read
  // again.
  r.SetPosition(0);
  EXPECT_EQ(r.ReadInteger(), 1);
}

TEST(BinaryReader, PrefixAndSignature) {
  // 0xF2 carries the child-position flag, followed by 9 as vaInt8; 0xF0 carries no flags and no
  // position; the 3 that follows is no prefix byte.
  TStringStream m(String("TPF0") + Bytes({0xF2, vaInt8, 9, 0xF0, 3, 'A', 'b', 'c'}));
  TBinaryReader r(m);
  r.ReadSignature();
  std::uint8_t flags = 0xFF;
  Integer pos = -1;
  r.ReadPrefix(flags, pos);
  EXPECT_EQ(flags, kPrefixChildPos);
  EXPECT_EQ(pos, 9);
  r.ReadPrefix(flags, pos);
  EXPECT_EQ(flags, 0);
  r.ReadPrefix(flags, pos);  // no prefix byte: nothing consumed
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(r.ReadStr(), "Abc");
}

struct MalformedValue {
  const char* Label;
  String Data;
  const char* Message;
};

TEST(BinaryReader, MalformedValuesRaiseReadErrors) {
  // Declared lengths or lists that run past the data raise "Stream read error", unknown or
  // misplaced type bytes raise "Invalid stream format", and 100000 nested lists exceed the allowed
  // depth.
  const MalformedValue cases[] = {
      {"empty", "", "Stream read error"},
      {"unknown type", Bytes({0x30}), "Invalid stream format"},
      {"prefix byte as a value", Bytes({0xF1}), "Invalid stream format"},
      {"truncated int32", Bytes({vaInt32, 1, 2}), "Stream read error"},
      {"short string beyond the end", Bytes({vaString, 10, 'a'}), "Stream read error"},
      {"huge long string", Bytes({vaLString, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), "Stream read error"},
      {"huge wide string", Bytes({vaWString, 0xFF, 0xFF, 0xFF, 0xFF}), "Stream read error"},
      {"huge binary", Bytes({vaBinary, 0xFF, 0xFF, 0xFF, 0xFF, 1}), "Stream read error"},
      {"unterminated list", Bytes({vaList, vaInt8, 1}), "Stream read error"},
      {"unterminated set", Bytes({vaSet, 1, 'a'}), "Stream read error"},
      {"collection item without list", Bytes({vaCollection, vaString, 0}),
       "Invalid property value"},
      {"too deep", String(100000, char(vaList)), "Invalid stream format"},
  };
  for (const MalformedValue& c : cases) {
    SCOPED_TRACE(c.Label);
    TStringStream m(c.Data);
    TBinaryReader r(m);
    try {
      // SkipValue parses every value shape, so it exercises each malformed input.
      r.SkipValue();
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

struct WrongType {
  const char* Label;
  String Data;
  std::function<void(TBinaryReader&)> Read;
};

TEST(BinaryReader, WrongValueTypesRaiseInvalidPropertyValue) {
  // Each typed read refuses a type it cannot convert; ReadChar takes a one-character string but
  // refuses a two-character one.
  const WrongType cases[] = {
      {"integer from a string", Bytes({vaString, 0}), [](TBinaryReader& r) { r.ReadInteger(); }},
      {"int64 from a float", Bytes({vaSingle, 0, 0, 0, 0}),
       [](TBinaryReader& r) { r.ReadInt64(); }},
      {"string from an ident", Bytes({vaIdent, 0}), [](TBinaryReader& r) { r.ReadString(); }},
      {"boolean from an integer", Bytes({vaInt8, 1}), [](TBinaryReader& r) { r.ReadBoolean(); }},
      {"ident from a string", Bytes({vaString, 0}), [](TBinaryReader& r) { r.ReadIdent(); }},
      {"char from a long string", Bytes({vaString, 2, 'a', 'b'}),
       [](TBinaryReader& r) { r.ReadChar(); }},
      {"list end from an integer", Bytes({vaInt8, 0}), [](TBinaryReader& r) { r.ReadListEnd(); }},
      {"binary from a set", Bytes({vaSet, 0}), [](TBinaryReader& r) { r.ReadBinary(); }},
  };
  for (const WrongType& c : cases) {
    SCOPED_TRACE(c.Label);
    TStringStream m(c.Data);
    TBinaryReader r(m);
    try {
      c.Read(r);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
  }
}

TEST(BinaryReader, BadSignature) {
  // Any signature other than "TPF0", the one WriteSignature writes, is an invalid format.
  TStringStream m("TPF1");
  TBinaryReader r(m);
  try {
    r.ReadSignature();
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Invalid stream format");
  }
}

}  // namespace
