// The text <-> binary converters of the component stream, the resource
// header and the format test: the whole shared corpus in every direction,
// plus tables of single cases and of malformed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/Streams.h"
#include "tests/support/CorpusTest.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Each int becomes one char, so values 0 to 255 give exactly those bytes.
String Bytes(std::initializer_list<int> values) {
  String s;
  for (int v : values) s.push_back(char(v));
  return s;
}

String TextToBinary(const String& text) {
  TStringStream in(text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

String BinaryToText(const String& binary) {
  TStringStream in(binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

// "TPF0" and a root "object A: TA" holding the given property bytes.
String RootWithProperties(const String& props) {
  // The bytes are: the signature, the class name TA with its length byte 2, then the name A with
  // its length 1, then props, then two zero bytes ending the property list and the child list.
  // Cutting it at 10 bytes (4 + 1 + 2 + 1 + 1 + 1) leaves only the signature and the two names.
  return String("TPF0") + Bytes({2}) + "TA" + Bytes({1}) + "A" + props + Bytes({0, 0});
}

// ------------------------------------------------------------------ corpus

struct CorpusFile {
  String Key;  // "<folder>--<file>", the name of its expected output
  fs::path Path;
  String Data;
  // A first byte of 0xFF marks a file that begins with a resource header, which holds the binary
  // stream; any other file is read as object text.
  bool Binary = false;
};

const std::vector<CorpusFile>& Corpus() {
  // The list is built once, on first use. A missing folder is skipped, and only .dfm files are
  // taken.
  static const std::vector<CorpusFile> files = [] {
    std::vector<CorpusFile> list;
    fs::path root = KORVEX_CORPUS_DIR;
    for (const char* folder : {"forms-a", "forms-b"}) {
      if (!fs::is_directory(root / folder)) continue;
      for (const auto& entry : fs::directory_iterator(root / folder)) {
        if (entry.path().extension() != ".dfm") continue;
        CorpusFile f;
        f.Key = String(folder) + "--" + entry.path().filename().string();
        f.Path = entry.path();
        f.Data = ReadFileBytes(entry.path());
        f.Binary = !f.Data.empty() && Byte(f.Data[0]) == 0xFF;
        list.push_back(std::move(f));
      }
    }
    // Sorting by Key fixes the order, because directory_iterator gives files in no set order.
    std::sort(list.begin(), list.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.Key < b.Key; });
    return list;
  }();
  return files;
}

TEST(ConverterCorpus, EveryTextFileGivesTheExpectedBinaryStream) {
  KORVEX_REQUIRE_CORPUS();
  int total = 0, passed = 0;
  for (const CorpusFile& f : Corpus()) {
    if (f.Binary) continue;
    ++total;
    // The expected bytes for each file are stored under expected/<Key>.tpf0.
    String expected = ReadFileBytes(fs::path(KORVEX_CORPUS_DIR) / "expected" / (f.Key + ".tpf0"));
    // A missing expected file aborts the whole test, not just this file.
    ASSERT_FALSE(expected.empty()) << f.Key;
    try {
      String actual = TextToBinary(f.Data);
      // The sizes are compared on their own, so a failure shows both lengths before the byte
      // comparison is reported.
      EXPECT_EQ(actual.size(), expected.size()) << f.Key;
      if (actual == expected)
        ++passed;
      else
        ADD_FAILURE() << f.Key << ": stream bytes differ";
    } catch (const Exception& e) {
      // A conversion error is recorded against this file, and the loop goes on to the next one.
      ADD_FAILURE() << f.Key << ": " << e.Message();
    }
  }
  ExpectCorpusFilesChecked(total, "text -> binary");
  // The passed count is recorded as a property of the test in gtest's output.
  RecordProperty("passed", passed);
  std::cout << "text -> binary: " << passed << " of " << total << " identical\n";
}

// Floats as plain numbers with trailing zeros of the fraction removed
// ("0.500000000000000000" and "0.5" both become "0.5").
String WithoutTrailingFractionZeros(const String& text) {
  String out;
  for (std::size_t i = 0; i < text.size();) {
    // A number starts only at the start of the text or after a space, so digits inside names such
    // as Button1, or after a minus sign, are left alone.
    bool numberStart = std::isdigit(Byte(text[i])) && (i == 0 || text[i - 1] == ' ');
    if (!numberStart) {
      out += text[i++];
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && std::isdigit(Byte(text[j]))) ++j;
    // Only a number with a decimal point is changed; whole numbers are copied as they are.
    if (j < text.size() && text[j] == '.') {
      std::size_t k = j + 1;
      while (k < text.size() && std::isdigit(Byte(text[k]))) ++k;
      String number = text.substr(i, k - i);
      while (number.back() == '0') number.pop_back();
      // The number always holds a '.', so stripping zeros stops there. "41352.578630590280000000"
      // becomes "41352.57863059028", and "2.0" becomes "2." and then "2".
      if (number.back() == '.') number.pop_back();
      out += number;
      i = k;
    } else {
      out += text.substr(i, j - i);
      i = j;
    }
  }
  return out;
}

// Removes every space at the start of a line; tabs and spaces elsewhere are kept.
String WithoutLeadingBlanks(const String& text) {
  String out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == ' ') continue;
    lineStart = c == '\n';
    out += c;
  }
  return out;
}

// Corpus text files that no converter can reproduce byte for byte, why, and
// the narrowest normalisation under which they still must compare equal.
struct TextException {
  const char* Key;
  const char* Reason;
  String (*Normalise)(const String&);
};
// Each entry names one corpus file, why it differs, and the function applied to both sides before
// they are compared.
const TextException kTextExceptions[] = {
    // Written by an older version of the platform, which wrote extended
    // values in the general format ("Date = 0.5"); every other file, and we,
    // use the fixed form with 18 decimals ("41352.578630590280000000").
    {"forms-b--495c43_U_SolarPos2.dfm", "older float format", WithoutTrailingFractionZeros},
    // Edited by hand: two lines carry one extra leading space.
    {"forms-b--78ff1f_U_AttribEdit.dfm", "hand-edited indentation", WithoutLeadingBlanks},
};

TEST(ConverterCorpus, EveryTextFileComesBackFromBinaryUnchanged) {
  KORVEX_REQUIRE_CORPUS();
  int total = 0, identical = 0;
  for (const CorpusFile& f : Corpus()) {
    if (f.Binary) continue;
    ++total;
    try {
      // The text has to come back from a binary round trip exactly as the corpus file has it.
      String text = BinaryToText(TextToBinary(f.Data));
      if (text == f.Data) {
        ++identical;
        continue;
      }
      // The exceptions are looked up only when the text differs, so a listed file that comes back
      // identical is also accepted.
      auto ex = std::find_if(std::begin(kTextExceptions), std::end(kTextExceptions),
                             [&](const TextException& e) { return f.Key == e.Key; });
      if (ex == std::end(kTextExceptions)) {
        ADD_FAILURE() << f.Key << ": text differs";
        continue;
      }
      // Both sides go through the same normalisation, so only the listed difference is forgiven.
      EXPECT_EQ(ex->Normalise(text), ex->Normalise(f.Data)) << f.Key << " (" << ex->Reason << ")";
    } catch (const Exception& e) {
      ADD_FAILURE() << f.Key << ": " << e.Message();
    }
  }
  ExpectCorpusFilesChecked(total, "text -> binary -> text");
  std::cout << "text -> binary -> text: " << identical << " of " << total << " identical\n";
}

TEST(ConverterCorpus, EveryBinaryFileComesBackFromTextUnchanged) {
  KORVEX_REQUIRE_CORPUS();
  int total = 0, identical = 0;
  for (const CorpusFile& f : Corpus()) {
    if (!f.Binary) continue;
    ++total;
    try {
      // With the resource header: the whole file must come back.
      TStringStream file(f.Data), text, back;
      // The resource header is read along with the stream it holds.
      ObjectResourceToText(file, text);
      // The converter must consume the whole file, so the header's size has to cover every byte
      // after it.
      EXPECT_EQ(file.Position(), file.Size()) << f.Key;
      text.SetPosition(0);
      // The text written from a binary file must itself be detected as text.
      EXPECT_EQ(TestStreamFormat(text), sofText) << f.Key;
      // Writing the header back as well means the header bytes, including the size field, must
      // also match the original file.
      ObjectTextToResource(text, back);
      if (back.DataString() == f.Data)
        ++identical;
      else
        ADD_FAILURE() << f.Key << ": file bytes differ";
    } catch (const Exception& e) {
      ADD_FAILURE() << f.Key << ": " << e.Message();
    }
  }
  ExpectCorpusFilesChecked(total, "binary -> text -> binary");
  std::cout << "binary -> text -> binary: " << identical << " of " << total << " identical\n";
}

// Compares two binary component streams value by value; strings compare by
// their characters whatever their string type. Returns "" when equal.
class StreamComparer {
 public:
  // Holds references to both readers, which must outlive the comparer. The comparison stops at the
  // first difference, and the path it returns shows where it was found.
  StreamComparer(TBinaryReader& a, TBinaryReader& b) : A(a), B(b) {}

  // Both signatures are read first. The root is then compared with an empty path, so paths look
  // like "/Form1/Button1.Caption".
  String Compare() {
    A.ReadSignature();
    B.ReadSignature();
    return Object("");
  }

 private:
  // Each object has a prefix with flags and a position, its class name and its name; A's name is
  // used in the path.
  String Object(const String& path) {
    std::uint8_t fa = 0, fb = 0;
    Integer pa = 0, pb = 0;
    A.ReadPrefix(fa, pa);
    B.ReadPrefix(fb, pb);
    String ca = A.ReadStr(), na = A.ReadStr();
    String here = path + "/" + na;
    // B's class and name are read only while the earlier parts match, and a mismatch ends the
    // comparison anyway.
    if (fa != fb || pa != pb || ca != B.ReadStr() || na != B.ReadStr()) return here + ": header";
    // Properties come before children in the stream, so they are compared first.
    if (String d = Properties(here); !d.empty()) return d;
    while (!A.EndOfList()) {
      if (B.EndOfList()) return here + ": fewer children";
      if (String d = Object(here); !d.empty()) return d;
    }
    if (!B.EndOfList()) return here + ": more children";
    // The end marker of the child list is consumed on both sides before returning to the parent.
    A.ReadListEnd();
    B.ReadListEnd();
    return "";
  }

  String Properties(const String& here) {
    while (!A.EndOfList()) {
      if (B.EndOfList()) return here + ": fewer properties";
      String name = A.ReadStr();
      if (name != B.ReadStr()) return here + "." + name + ": name";
      if (String d = Value(here + "." + name); !d.empty()) return d;
    }
    if (!B.EndOfList()) return here + ": more properties";
    A.ReadListEnd();
    B.ReadListEnd();
    return "";
  }

  static bool IsString(TValueType t) {
    return t == vaString || t == vaLString || t == vaWString || t == vaUTF8String;
  }

  String Value(const String& here) {
    TValueType ta = A.NextValue(), tb = B.NextValue();
    // Two strings compare by their characters whatever their type, so a narrow string and a wide
    // string holding the same text are equal.
    if (IsString(ta) && IsString(tb))
      return A.ReadWideString() == B.ReadWideString() ? "" : here + ": string";
    // Every other value needs the same type tag, so one number stored as an 8-bit integer and as a
    // 16-bit integer counts as different.
    if (ta != tb) return here + ": type";
    if (ta == vaList) {
      // ReadValue consumes the vaList tag; the elements are then compared one by one until the end
      // marker.
      A.ReadValue();
      B.ReadValue();
      while (!A.EndOfList()) {
        if (B.EndOfList()) return here + ": shorter list";
        if (String d = Value(here + "[]"); !d.empty()) return d;
      }
      if (!B.EndOfList()) return here + ": longer list";
      A.ReadListEnd();
      B.ReadListEnd();
      return "";
    }
    if (ta == vaCollection) {
      A.ReadValue();
      B.ReadValue();
      while (!A.EndOfList()) {
        if (B.EndOfList()) return here + ": fewer items";
        // An item can be preceded by an order integer. When the next value is not the list tag,
        // that integer is read and compared first.
        if (A.NextValue() != vaList || B.NextValue() != vaList) {
          if (A.ReadInteger() != B.ReadInteger()) return here + ": item order";
        }
        A.ReadListBegin();
        B.ReadListBegin();
        if (String d = Properties(here + "<item>"); !d.empty()) return d;
      }
      if (!B.EndOfList()) return here + ": more items";
      A.ReadListEnd();
      B.ReadListEnd();
      return "";
    }
    // Any other value: the same bytes.
    Int64 sa = A.Position(), sb = B.Position();
    A.SkipValue();
    B.SkipValue();
    Int64 na = A.Position() - sa, nb = B.Position() - sb;
    if (na != nb) return here + ": size";
    A.SetPosition(sa);
    B.SetPosition(sb);
    return A.ReadBytes(na) == B.ReadBytes(nb) ? "" : here + ": value";
  }

  TBinaryReader& A;
  TBinaryReader& B;
};

// The expected text of the binary files comes in another layout (closing
// parentheses on lines of their own, long strings unsplit, doubled
// apostrophes, #nnn for every character above 127): reading it must give
// the values of the original stream.
TEST(ConverterCorpus, OtherLayoutsOfTheBinaryFilesReadBackToTheSameValues) {
  KORVEX_REQUIRE_CORPUS();
  int total = 0;
  for (const CorpusFile& f : Corpus()) {
    if (!f.Binary) continue;
    ++total;
    // The alternative layout of each binary file is stored under expected/<Key>.txt.
    String text = ReadFileBytes(fs::path(KORVEX_CORPUS_DIR) / "expected" / (f.Key + ".txt"));
    ASSERT_FALSE(text.empty()) << f.Key;
    try {
      TStringStream original(f.Data), reparsed(TextToBinary(text));
      // The original's resource header is skipped, because TextToBinary writes no header and both
      // readers must start at the signature.
      ReadResourceHeader(original);
      TBinaryReader a(original), b(reparsed);
      EXPECT_EQ(StreamComparer(a, b).Compare(), "") << f.Key;
    } catch (const Exception& e) {
      ADD_FAILURE() << f.Key << ": " << e.Message();
    }
  }
  ExpectCorpusFilesChecked(total, "other layouts of binary files");
}

// ------------------------------------------------------ single conversions

TEST(Converters, FixtureOfEveryValueTypeRoundTrips) {
  String text = ReadFileBytes(fs::path(KORVEX_FIXTURES_DIR) / "converter_values.dfm");
  ASSERT_FALSE(text.empty());
  String binary = TextToBinary(text);
  // The fixture must come back from the round trip exactly.
  EXPECT_EQ(BinaryToText(binary), text);
  // A few of the choices, checked on the bytes.
  auto has = [&](const String& bytes) { return binary.find(bytes) != String::npos; };
  EXPECT_TRUE(has(Bytes({3}) + "Tag" + Bytes({vaInt16, 0x7F, 0xFF})));
  EXPECT_TRUE(has(Bytes({3}) + "Big" + Bytes({vaInt64, 0, 0, 0, 0x80, 0, 0, 0, 0})));
  EXPECT_TRUE(has(Bytes({11}) + "SingleValue" + Bytes({vaSingle, 0xCD, 0xCC, 0xCC, 0x3D})));
  EXPECT_TRUE(has(Bytes({5}) + "Price" + Bytes({vaCurrency, 0x48, 0xE8, 0x01, 0, 0, 0, 0, 0})));
  // The length byte 13 counts CR and LF as two bytes: 4 for "It's", 3 for " a ", 2 for CRLF and 4
  // for "test".
  EXPECT_TRUE(has(Bytes({7}) + "Caption" + Bytes({vaString, 13}) + "It's a \r\ntest"));
  EXPECT_TRUE(has(Bytes({4}) + "Wide" + Bytes({vaWString, 22, 0, 0, 0, 'P', 0})));
  EXPECT_TRUE(
      has(Bytes({9}) + "Copyright" + Bytes({vaUTF8String, 17, 0, 0, 0}) + "Copyright \xC2\xA9"));
  // A qualified reference is stored as one identifier of 17 bytes: "OtherForm" (9), "." (1) and
  // "Button1" (7).
  EXPECT_TRUE(has(Bytes({4}) + "Link" + Bytes({vaIdent, 17}) + "OtherForm.Button1"));
  EXPECT_TRUE(has(Bytes({7}) + "Nothing" + Bytes({vaNull})));
  EXPECT_TRUE(has(Bytes({7}) + "Columns" + Bytes({vaCollection, vaInt8, 0, vaList, 5}) + "Width"));
  // A prefixed child carries an integer value, here vaInt8 2, between the prefix byte and its
  // class name.
  EXPECT_TRUE(has(Bytes({0xF3, vaInt8, 2, 6}) + "TLabel" + Bytes({5}) + "Inner"));
  EXPECT_TRUE(has(Bytes({0xF4, 7}) + "TFrame1" + Bytes({6}) + "Frame1"));
  // A component with no name is written with name length 0, followed by the two end markers for
  // properties and children.
  EXPECT_TRUE(has(Bytes({6}) + "TTimer" + Bytes({0, 0, 0})));
}

struct ValueCase {
  const char* Label;
  const char* Text;  // the value as written after "X = "
  String Bytes;      // the value's bytes
  const char* Back;  // the text written back ("" when the same)
};

TEST(Converters, ValuesInTextAndBinary) {
  // An empty Back means the value must come back exactly as written. Otherwise Back is the
  // converter's normal form; for example #128512 becomes the surrogate pair #55357#56832, because
  // 128512 − 65536 = 62976, which splits into 0xD800 + 61 and 0xDC00 + 512.
  const ValueCase cases[] = {
      {"hex integer", "$10", Bytes({vaInt8, 16}), "16"},
      {"negative hex", "-$10", Bytes({vaInt8, 0xF0}), "-16"},
      {"plus sign", "+7", Bytes({vaInt8, 7}), "7"},
      {"doubled apostrophe", "'it''s'", Bytes({vaString, 4}) + "it's", "'it'#39's'"},
      {"concatenation", "'ab' +\n    'cd'", Bytes({vaString, 4}) + "abcd", "'abcd'"},
      {"codes and runs", "#13#10'a'#9", Bytes({vaString, 4, 13, 10, 'a', 9}), ""},
      {"hex code", "#$41", Bytes({vaString, 1, 'A'}), "'A'"},
      {"code above 127 is wide", "#169", Bytes({vaWString, 1, 0, 0, 0, 0xA9, 0}), ""},
      {"code above U+FFFF", "#128512", Bytes({vaWString, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}),
       "#55357#56832"},
      {"raw Windows-1252 byte", "'\xA9 2000'", Bytes({vaString, 6, 0xA9}) + " 2000", ""},
      {"raw byte in a wide string", "'\xA9'#8594",
       Bytes({vaWString, 2, 0, 0, 0, 0xA9, 0, 0x92, 0x21}), "#169#8594"},
      {"lower-case keywords", "true", Bytes({vaTrue}), "True"},
      {"numbers in a set", "[0, 1]", Bytes({vaSet, 1, '0', 1, '1', 0}), ""},
      {"exponent float", "1E3", Bytes({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0xFA, 0x08, 0x40}),
       "1000.000000000000000000"},
      {"date", "2.5d", Bytes({vaDate, 0, 0, 0, 0, 0, 0, 4, 0x40}), ""},
      {"double", "-2.5x", Bytes({vaDouble, 0, 0, 0, 0, 0, 0, 4, 0xC0}), ""},
      {"empty list", "()", Bytes({vaList, 0}), ""},
      {"empty collection", "<>", Bytes({vaCollection, 0}), ""},
      {"empty binary", "{}", Bytes({vaBinary, 0, 0, 0, 0}), ""},
      {"binary spread over lines", "{0A\n  0b}", Bytes({vaBinary, 2, 0, 0, 0, 10, 11}),
       "{\n    0A0B}"},
      {"negative item order", "<\n    item [-1]\n    end>",
       Bytes({vaCollection, vaInt8, 0xFF, vaList, 0, 0}), ""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each value is tried as property X of a root A of class TA.
    String text = String("object A: TA\n  X = ") + c.Text + "\nend\n";
    // The expected bytes are a name length of 1, "X", then the value's own bytes.
    String expected = RootWithProperties(Bytes({1}) + "X" + c.Bytes);
    try {
      String binary = TextToBinary(text);
      EXPECT_EQ(binary, expected);
      // The text read back must be the case's Text, or its Back when one is given.
      String back = String("object A: TA\n  X = ") + (*c.Back ? c.Back : c.Text) + "\nend\n";
      EXPECT_EQ(BinaryToText(binary), back);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message();
    }
  }
}

struct LongStringCase {
  const char* Label;
  String Value;  // binary value
  std::size_t Pieces;
};

TEST(Converters, LongStringsSplitInto64CharacterPiecesAndJoinBack) {
  WideString wide(150, u'\u00E9');
  String wideBytes = Bytes({vaWString, 150, 0, 0, 0});
  // Each UTF-16 unit is written low byte first.
  for (char16_t c : wide) wideBytes += Bytes({c & 0xFF, c >> 8});
  String utf8;
  for (int i = 0; i < 100; ++i) utf8 += "\xC3\xA9";
  String longAscii(300, 'a');
  // Pieces hold at most 64 characters. 300 ASCII characters give 64 × 4 + 44, which is 5 pieces;
  // 150 wide characters give 64 + 64 + 22, which is 3. The 200-byte UTF-8 value holds 100
  // characters and splits into 2 pieces, so the split counts characters rather than bytes.
  const LongStringCase cases[] = {
      {"64 characters stay on one line", Bytes({vaString, 64}) + String(64, 'x'), 1},
      {"65 characters", Bytes({vaString, 65}) + String(65, 'x'), 2},
      {"long string", Bytes({vaLString, 0x2C, 1, 0, 0}) + longAscii, 5},
      {"wide", wideBytes, 3},
      {"UTF-8", Bytes({vaUTF8String, 200, 0, 0, 0}) + utf8, 2},
  };
  for (const LongStringCase& c : cases) {
    SCOPED_TRACE(c.Label);
    String binary = RootWithProperties(Bytes({1}) + "S" + c.Value);
    String text = BinaryToText(binary);
    std::size_t joins = 0;
    // Pieces are joined with " +" at the end of a line, so the number of pieces is the number of
    // joins plus one.
    for (std::size_t at = text.find(" +\n"); at != String::npos; at = text.find(" +\n", at + 1))
      ++joins;
    EXPECT_EQ(joins + 1, c.Pieces) << text;
    if (c.Pieces > 1) {
      // Once a value is split, it starts on the line after "S = " instead of on the same line.
      EXPECT_NE(text.find("  S = \n    "), String::npos) << text;
    }
    // Joining the pieces must restore the original type and length, not only the characters.
    EXPECT_EQ(TextToBinary(text), binary);
  }
}

TEST(Converters, StringsInListsSplitOnTheirOwnLines) {
  // A list of two strings, 70 'y' characters and an empty string, followed by the list's end byte.
  String binary = RootWithProperties(Bytes({1}) + "L" + Bytes({vaList, vaString, 70}) +
                                     String(70, 'y') + Bytes({vaString, 0, 0}));
  String text = BinaryToText(binary);
  // The 70 characters are split into 64 and 6, with the pieces indented one level deeper than the
  // empty string that follows.
  EXPECT_EQ(text, "object A: TA\n  L = (\n    \n      '" + String(64, 'y') + "' +\n      '" +
                      String(6, 'y') + "'\n    '')\nend\n");
  EXPECT_EQ(TextToBinary(text), binary);
}

TEST(Converters, InputIsLeftAfterTheConvertedObject) {
  String two = "object A: TA\nend\n\nobject B: TB\n  X = 1\nend\n";
  TStringStream in(two);
  TMemoryStream first, second;
  ObjectTextToBinary(in, first);
  // The first call stops at the start of the next object, having consumed the blank line between
  // them.
  EXPECT_EQ(in.Position(), Int64(two.find("object B")));
  ObjectTextToBinary(in, second);
  EXPECT_EQ(in.Position(), in.Size());

  TStringStream binary(TextToBinary("object A: TA\nend\n") + "trailing");
  TStringStream text;
  ObjectBinaryToText(binary, text);
  // The 8 bytes of "trailing" are left unread after the object.
  EXPECT_EQ(binary.Position(), binary.Size() - 8);
}

// --------------------------------------------------- formats and the header

struct FormatCase {
  const char* Label;
  String Head;
  TStreamOriginalFormat Format;
};

TEST(StreamFormat, FirstBytesDecide) {
  const FormatCase cases[] = {
      {"resource header", Bytes({0xFF, 10, 0}), sofBinary},
      {"bare signature", "TPF0", sofBinary},
      {"signature cut short", "TPF", sofUnknown},
      {"tab", "\tobject", sofText},
      {"vertical tab", "\vobject", sofText},
      {"carriage return", "\r\nobject", sofText},
      {"space", " object", sofText},
      {"object", "object A: TA", sofText},
      {"inherited", "inherited A: TA", sofText},
      {"upper case", "OBJECT A: TA", sofText},
      {"INHERITED", "INHERITED A: TA", sofText},
      {"line feed", "\nobject A: TA", sofUnknown},
      {"byte order mark", "\xEF\xBB\xBFobject", sofUnknown},
      {"other letter", "begin", sofUnknown},
      {"empty", "", sofUnknown},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // The two leading bytes and position 2 check that detection starts at the current position,
    // and the next check confirms it puts the position back.
    TStringStream s("xx" + c.Head);
    s.SetPosition(2);
    EXPECT_EQ(TestStreamFormat(s), c.Format);
    EXPECT_EQ(s.Position(), 2);  // the position is kept
  }
}

struct FormErrorCase {
  const char* Label;
  String Data;
  const char* Message;
};

TEST(StreamFormat, FormStreamsOfNeitherEncodingFail) {
  // A leading line feed, empty input, a bare stream with no header, a header of the wrong type, a
  // header cut short, and a header with nothing after it must each give the error shown.
  String stream = TextToBinary("object Form1: TForm\nend\n");
  const FormErrorCase cases[] = {
      {"starts with a line feed", "\nobject Form1: TForm\nend\n", "Unsupported resource format"},
      {"empty", "", "Unsupported resource format"},
      {"binary without the header", stream, "Invalid stream format"},
      {"wrong resource type", Bytes({0xFF, 11, 0, 'X', 0, 0x30, 0x10, 0, 0, 0, 0}) + stream,
       "Invalid stream format"},
      {"header cut short", Bytes({0xFF, 10, 0, 'X'}), "Invalid stream format"},
      {"header without a stream", Bytes({0xFF, 10, 0, 'X', 0, 0x30, 0x10, 0, 0, 0, 0}),
       "Stream read error"},
  };
  for (const FormErrorCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TStringStream in(c.Data), out;
    try {
      ObjectFormToBinary(in, out);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(StreamFormat, FormStreamsOfEitherEncodingGiveTheBareStream) {
  String text = "object Form1: TForm\n  Caption = 'x'\nend\n";
  String stream = TextToBinary(text);
  TStringStream fromText(text), out1;
  ObjectFormToBinary(fromText, out1);
  EXPECT_EQ(out1.DataString(), stream);

  TStringStream textAgain(text), resource;
  ObjectTextToResource(textAgain, resource);
  // Bytes written after the resource must be left in place, unread.
  resource.WriteString("after");
  resource.SetPosition(0);
  TStringStream out2;
  ObjectFormToBinary(resource, out2);
  EXPECT_EQ(out2.DataString(), stream);
  // Exactly the 5 bytes of "after" remain after the stream.
  EXPECT_EQ(resource.Position(), resource.Size() - 5);
}

TEST(ResourceHeader, FormHeaderBytes) {
  TStringStream text("object Form1: TForm\nend\n"), out;
  ObjectTextToResource(text, out);
  String stream = TextToBinary("object Form1: TForm\nend\n");
  // The header is: 0xFF 0x0A 0x00, the class name upper-cased and ended by a zero byte, flags 0x30
  // 0x10, the four-byte size of the stream, and then the stream itself.
  String expected = Bytes({0xFF, 0x0A, 0x00}) + "TFORM" + Bytes({0x00, 0x30, 0x10}) +
                    Bytes({int(stream.size()), 0, 0, 0}) + stream;
  EXPECT_EQ(out.DataString(), expected);

  out.SetPosition(0);
  TResourceHeader header = ReadResourceHeader(out);
  EXPECT_EQ(header.Name, "TFORM");
  EXPECT_EQ(header.Flags, 0x1030);
  EXPECT_EQ(header.Size, stream.size());
  // The header is 15 bytes: 3 for the type, 6 for "TFORM" and its zero, 2 for the flags and 4 for
  // the size.
  EXPECT_EQ(out.Position(), 3 + 6 + 2 + 4);
}

TEST(ResourceHeader, LongClassNamesAreCutAt63Characters) {
  TMemoryStream m;
  Int64 fixup = WriteResourceHeader(m, String(80, 'q'));
  // The name is cut to 63 characters, so the size field sits at 3 + 63 + 1 + 2 = 69.
  EXPECT_EQ(fixup, 3 + 63 + 1 + 2);
  m.WriteBuffer("1234567", 7);
  // The fixup fills in the size of the 7 bytes written after the header and leaves the position at
  // the end of the stream.
  FixupResourceHeader(m, fixup);
  EXPECT_EQ(m.Position(), m.Size());
  m.SetPosition(0);
  TResourceHeader header = ReadResourceHeader(m);
  EXPECT_EQ(header.Name, String(63, 'Q'));
  EXPECT_EQ(header.Size, 7u);
}

// ------------------------------------------------------------ bad input

struct SyntaxErrorCase {
  const char* Label;
  String Text;
  const char* Message;
};

TEST(Converters, SyntaxErrorsNameTheLine) {
  // Line numbers count CRLF as one line break and a lone CR as one too. An error met at the end of
  // input names the line after the last one.
  const SyntaxErrorCase cases[] = {
      {"not an object", "thing A: TA\nend\n", "'object' expected on line 1"},
      {"missing equals", "object A: TA\n  Left 10\nend\n", "'=' expected on line 2"},
      {"Windows line ends", "object A: TA\r\n  Top = 1\r\n  Left 10\r\nend\r\n",
       "'=' expected on line 3"},
      {"old Mac line ends", "object A: TA\r  Top = 1\r  Left 10\rend\r", "'=' expected on line 3"},
      {"missing end", "object A: TA\n  Left = 10\n", "'end' expected on line 3"},
      {"unterminated string", "object A: TA\n  Caption = 'abc\nend\n",
       "Unterminated string on line 2"},
      {"dangling plus", "object A: TA\n  Caption = 'a' +\nend\n", "String expected on line 3"},
      {"bad character code", "object A: TA\n  C = #1114112\nend\n",
       "Invalid character code on line 2"},
      {"odd hex digits", "object A: TA\n  D = {ABC}\nend\n", "Invalid binary value on line 2"},
      {"unclosed binary", "object A: TA\n  D = {AB\nend\n", "Invalid binary value on line 3"},
      {"unclosed set", "object A: TA\n  S = [a, b\nend\n", "']' expected on line 3"},
      {"unclosed list", "object A: TA\n  L = (1 2\n", "')' expected on line 3"},
      {"integer too big", "object A: TA\n  N = 99999999999999999999\nend\n",
       "Integer out of range on line 2"},
      {"letters after digits", "object A: TA\n  N = 12abc\nend\n", "Invalid number on line 2"},
      {"child position beyond 32 bits", "object A: TA\n  object B: TB [4294967296]\n  end\nend\n",
       "Integer out of range on line 2"},
      {"item order beyond 32 bits",
       "object A: TA\n  I = <\n    item [-2147483649]\n    end>\nend\n",
       "Integer out of range on line 3"},
      {"bad value", "object A: TA\n  X = @\nend\n", "Invalid property value on line 2"},
      {"no value", "object A: TA\n  X =", "Property value expected on line 2"},
      {"collection without item", "object A: TA\n  I = <\n    thing\n  end>\nend\n",
       "'item' expected on line 3"},
      {"property after a child", "object A: TA\n  object B: TB\n  end\n  X = 1\nend\n",
       "'object' expected on line 4"},
      {"name too long", "object A: TA\n  " + String(300, 'n') + " = 1\nend\n",
       "Identifier too long on line 2"},
      {"nesting too deep", "object A: TA\n  X = " + String(2000, '(') + "\nend\n",
       "Nesting too deep on line 2"},
  };
  for (const SyntaxErrorCase& c : cases) {
    SCOPED_TRACE(c.Label);
    try {
      TextToBinary(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

struct BinaryErrorCase {
  const char* Label;
  String Data;
  const char* Message;
};

// Each malformed stream has to fail with the given EReadError message rather than produce text.
TEST(Converters, MalformedBinaryStreamsRaiseReadErrors) {
  // Cutting RootWithProperties("") to its first 10 bytes leaves the signature and both names but
  // no end markers, which gives a stream read error.
  const BinaryErrorCase cases[] = {
      {"wrong signature", "TPF1" + RootWithProperties("").substr(4), "Invalid stream format"},
      {"signature only", "TPF0", "Stream read error"},
      {"class name beyond the end", "TPF0" + Bytes({50, 'T'}), "Stream read error"},
      {"unknown value type", RootWithProperties(Bytes({1, 'X', 0x40})), "Invalid stream format"},
      {"absurd string length",
       RootWithProperties(Bytes({1, 'X', vaLString, 0xFF, 0xFF, 0xFF, 0x7F})), "Stream read error"},
      {"absurd binary length",
       RootWithProperties(Bytes({1, 'X', vaBinary, 0xFF, 0xFF, 0xFF, 0xFF})), "Stream read error"},
      {"item without list", RootWithProperties(Bytes({1, 'X', vaCollection, vaTrue})),
       "Invalid property value"},
      {"missing end of children", RootWithProperties("").substr(0, 10), "Stream read error"},
      {"lists too deep", RootWithProperties(Bytes({1, 'X'}) + String(5000, char(vaList))),
       "Invalid stream format"},
  };
  for (const BinaryErrorCase& c : cases) {
    SCOPED_TRACE(c.Label);
    try {
      BinaryToText(c.Data);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

}  // namespace
