/*
 * Writes a TDataSetImage (field definitions plus rows of variants) to a stream in one of two
 * forms, and reads either form back. StoreOf maps each field type to one of six storage kinds, and
 * both writers and both readers switch on that kind; FromStore then turns a raw value that was
 * read back into a variant. The binary form is built and read through the TOut and TIn byte
 * buffers. The XML form is built and scanned as plain text with string searches. Any malformed
 * input ends in BadFile's EDatabaseError.
 */
#include "platform/db/DataSetFile.h"

#include <cstring>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

namespace {

constexpr char kMagic[4] = {'K', 'X', 'D', 'S'};
constexpr Word kVersion = 1;

// Int and Curr travel as Int64, Bool as one byte (binary) or 0/1 (XML), and Float and Date as
// doubles. Every other field type, unknown ones included, is a length-prefixed or escaped string.
enum class TStore { Int, Bool, Float, Curr, Date, Bytes };

TStore StoreOf(TFieldType t) {
  switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return TStore::Int;
    case ftBoolean: return TStore::Bool;
    case ftFloat: case ftCurrency: return TStore::Float;
    case ftBCD: return TStore::Curr;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return TStore::Date;
    default: return TStore::Bytes;
  }
}

// Only the argument that matches the storage kind is used. Int fields other than ftLargeint come
// back as Integer, so the stored Int64 is narrowed for them.
TVariant FromStore(TFieldType t, TStore s, Int64 i, double f, String&& b) {
  switch (s) {
    case TStore::Int: return t == ftLargeint ? TVariant(i) : TVariant(Integer(i));
    case TStore::Bool: return TVariant(i != 0);
    case TStore::Float: return TVariant(f);
    case TStore::Curr: return TVariant(Currency{i});
    case TStore::Date: return TVariant::FromDate(f);
    default: return TVariant(std::move(b));
  }
}

// Built once with '.' as the decimal separator, so XML numbers are written and parsed the same way
// whatever the locale.
const TFormatSettings& PointSettings() {
  static const TFormatSettings s = [] {
    TFormatSettings f;
    f.DecimalSeparator = '.';
    return f;
  }();
  return s;
}

[[noreturn]] void BadFile() { throw EDatabaseError(Format(SInvalidDataFile, {String("stream")})); }

// ---- Binary form --------------------------------------------------------------------

class TOut {
 public:
  // TOut gathers the whole binary image in memory, and WriteBinary hands it to the stream in a
  // single call at the end.
  void Bytes(const void* p, std::size_t n) { FData.append(static_cast<const char*>(p), n); }
  template <class T>
  void Num(T v) {
    Bytes(&v, sizeof v);  // x86-64 and the formats are little-endian
  }
  // A string is a 32-bit byte count followed by the raw bytes, with no terminator.
  void Str(const String& s) {
    Num<std::uint32_t>(std::uint32_t(s.size()));
    Bytes(s.data(), s.size());
  }
  const String& Data() const { return FData; }

 private:
  String FData;
};

// TIn refers to the caller's string rather than copying it, so that string must outlive the
// reader. Every read checks the remaining length first and calls BadFile on a short input.
class TIn {
 public:
  explicit TIn(const String& data) : FData(data) {}
  void Bytes(void* p, std::size_t n) {
    // The check compares n with the bytes left rather than FPos + n with the size, so a huge n
    // from a damaged length field cannot overflow the sum.
    if (n > FData.size() - FPos) BadFile();
    std::memcpy(p, FData.data() + FPos, n);
    FPos += n;
  }
  template <class T>
  T Num() {
    T v{};
    Bytes(&v, sizeof v);
    return v;
  }
  String Str(std::size_t n) {
    if (n > FData.size() - FPos) BadFile();
    String s = FData.substr(FPos, n);
    FPos += n;
    return s;
  }

 private:
  const String& FData;
  std::size_t FPos = 0;
};

// The layout is: magic, version, definition count, then each definition (name, type byte, size,
// precision, attribute bits), then the row count, then for each row a null bitmap followed by its
// non-null values in definition order.
void WriteBinary(TStream& stream, const TDataSetImage& image) {
  TOut out;
  out.Bytes(kMagic, 4);
  out.Num<Word>(kVersion);
  out.Num<Word>(Word(image.Defs.size()));
  for (const auto& d : image.Defs) {
    out.Num<Word>(Word(d.Name.size()));
    out.Bytes(d.Name.data(), d.Name.size());
    out.Num<Byte>(d.DataType);
    out.Num<std::int32_t>(d.Size);
    out.Num<std::int32_t>(d.Precision);
    out.Num<Byte>(Byte(d.Attributes.Bits()));
  }
  out.Num<std::uint32_t>(std::uint32_t(image.Rows.size()));
  const std::size_t n = image.Defs.size();
  for (const auto& row : image.Rows) {
    // There is one bit per field, least significant first. With 10 definitions the bitmap is
    // (10+7)/8 = 2 bytes, and field 9 is bit 1 of byte 1. Values missing from a short row are
    // marked null, and null values write nothing after the bitmap.
    String nulls((n + 7) / 8, '\0');
    for (std::size_t i = 0; i < n; ++i)
      if (i >= row.size() || VarIsClear(row[i])) nulls[i / 8] = char(Byte(nulls[i / 8]) | (1u << (i % 8)));
    out.Bytes(nulls.data(), nulls.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (Byte(nulls[i / 8]) & (1u << (i % 8))) continue;
      const TVariant& v = row[i];
      switch (StoreOf(image.Defs[i].DataType)) {
        case TStore::Int: out.Num<Int64>(v.AsInt64()); break;
        case TStore::Bool: out.Num<Byte>(v.AsBoolean() ? 1 : 0); break;
        case TStore::Float: out.Num<double>(v.AsDouble()); break;
        case TStore::Curr: out.Num<Int64>(v.AsCurrency().Scaled); break;
        case TStore::Date: out.Num<double>(v.AsDate()); break;
        case TStore::Bytes: out.Str(v.AsString()); break;
      }
    }
  }
  stream.WriteBuffer(out.Data().data(), Int64(out.Data().size()));
}

// Rejects a wrong magic or version, and any type byte at or beyond FieldTypeCount.
TDataSetImage ReadBinary(const String& data) {
  TIn in(data);
  char magic[4];
  in.Bytes(magic, 4);
  if (std::memcmp(magic, kMagic, 4) != 0) BadFile();
  if (in.Num<Word>() != kVersion) BadFile();
  TDataSetImage image;
  Word count = in.Num<Word>();
  for (Word k = 0; k < count; ++k) {
    TDataSetImage::TDef d;
    d.Name = in.Str(in.Num<Word>());
    Byte type = in.Num<Byte>();
    if (type >= FieldTypeCount) BadFile();
    d.DataType = TFieldType(type);
    d.Size = in.Num<std::int32_t>();
    d.Precision = in.Num<std::int32_t>();
    d.Attributes = TFieldAttributes::FromBits(in.Num<Byte>());
    image.Defs.push_back(std::move(d));
  }
  std::uint32_t rows = in.Num<std::uint32_t>();
  const std::size_t n = image.Defs.size();
  for (std::uint32_t r = 0; r < rows; ++r) {
    // Reads the same (n + 7) / 8 bitmap bytes the writer emitted, so every row yields exactly one
    // value per definition.
    String nulls = in.Str((n + 7) / 8);
    std::vector<TVariant> row;
    row.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (Byte(nulls[i / 8]) & (1u << (i % 8))) {
        row.push_back(TVariant::Null());
        continue;
      }
      TFieldType t = image.Defs[i].DataType;
      TStore s = StoreOf(t);
      Int64 iv = 0;
      double fv = 0;
      String bv;
      switch (s) {
        case TStore::Int: case TStore::Curr: iv = in.Num<Int64>(); break;
        case TStore::Bool: iv = in.Num<Byte>(); break;
        case TStore::Float: case TStore::Date: fv = in.Num<double>(); break;
        case TStore::Bytes: bv = in.Str(in.Num<std::uint32_t>()); break;
      }
      row.push_back(FromStore(t, s, iv, fv, std::move(bv)));
    }
    image.Rows.push_back(std::move(row));
  }
  return image;
}

// ---- XML form -----------------------------------------------------------------------

String XmlEscape(const String& s) {
  // Escapes the characters that would break element text or a double-quoted attribute. Apostrophes
  // are left alone because attributes are always written in double quotes.
  String r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

// Decodes the five predefined entities. An '&' with no later ';', or any other entity name
// (numeric references included), makes the file invalid. For example, "a&lt;b" becomes "a<b".
String XmlUnescape(const String& s) {
  String r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      r += s[i];
      continue;
    }
    std::size_t semi = s.find(';', i);
    if (semi == String::npos) BadFile();
    String ent = s.substr(i + 1, semi - i - 1);
    if (ent == "amp") r += '&';
    else if (ent == "lt") r += '<';
    else if (ent == "gt") r += '>';
    else if (ent == "quot") r += '"';
    else if (ent == "apos") r += '\'';
    else BadFile();
    i = semi;
  }
  return r;
}

// Writes two uppercase digits per byte, high nibble first, so byte value 31 becomes "1F".
String Hex(const String& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  String r;
  for (unsigned char c : bytes) {
    r += digits[c >> 4];
    r += digits[c & 15];
  }
  return r;
}

// Accepts either case of hex digit but needs an even length. Any other character throws through
// BadFile, so the lambda needs no return after it.
String Unhex(const String& text) {
  auto v = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    BadFile();
  };
  if (text.size() % 2) BadFile();
  String r;
  for (std::size_t i = 0; i < text.size(); i += 2) r += char(v(text[i]) * 16 + v(text[i + 1]));
  return r;
}

// Text that XML can carry as it is (no control characters but tab and line ends).
bool PlainText(const String& s) {
  for (unsigned char c : s)
    if (c < 32 && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

void WriteXml(TStream& stream, const TDataSetImage& image) {
  String x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset version=\"1\">\n  <fields>\n";
  for (const auto& d : image.Defs) {
    x += "    <field name=\"" + XmlEscape(d.Name) + "\" type=\"" + GetEnumName(TypeInfo_TFieldType(), d.DataType) +
         "\" size=\"" + IntToStr(d.Size) + "\" precision=\"" + IntToStr(d.Precision) + "\" attributes=\"" +
         IntToStr(Int64(d.Attributes.Bits())) + "\"/>\n";
  }
  x += "  </fields>\n  <rows>\n";
  for (const auto& row : image.Rows) {
    x += "    <row>";
    for (std::size_t i = 0; i < image.Defs.size(); ++i) {
      const TVariant& v = i < row.size() ? row[i] : TVariant();
      if (VarIsClear(v)) {
        x += "<v null=\"1\"/>";
        continue;
      }
      switch (StoreOf(image.Defs[i].DataType)) {
        case TStore::Int: x += "<v>" + IntToStr(v.AsInt64()) + "</v>"; break;
        case TStore::Bool: x += v.AsBoolean() ? "<v>1</v>" : "<v>0</v>"; break;
        case TStore::Curr: x += "<v>" + IntToStr(v.AsCurrency().Scaled) + "</v>"; break;
        // 17 significant digits are enough for a double to read back as the same value.
        case TStore::Float: x += "<v>" + FloatToStr(v.AsDouble(), 17, PointSettings()) + "</v>"; break;
        case TStore::Date: x += "<v>" + FloatToStr(v.AsDate(), 17, PointSettings()) + "</v>"; break;
        case TStore::Bytes: {
          String s = v.AsString();
          if (PlainText(s)) x += "<v>" + XmlEscape(s) + "</v>";
          else x += "<v hex=\"1\">" + Hex(s) + "</v>";
          break;
        }
      }
    }
    x += "</row>\n";
  }
  x += "  </rows>\n</dataset>\n";
  stream.WriteBuffer(x.data(), Int64(x.size()));
}

// The value of attribute name in a tag's text ("" when absent).
String Attr(const String& tag, const String& name) {
  // The key includes the leading space and the opening quote, so one attribute name is not matched
  // as the tail of a longer one. Values are unescaped because the writer escaped them.
  String key = " " + name + "=\"";
  std::size_t p = tag.find(key);
  if (p == String::npos) return String();
  p += key.size();
  std::size_t e = tag.find('"', p);
  if (e == String::npos) BadFile();
  return XmlUnescape(tag.substr(p, e - p));
}

// Scans with string searches rather than an XML parser, so it relies on the element shapes
// WriteXml emits.
TDataSetImage ReadXml(const String& x) {
  TDataSetImage image;
  std::size_t pos = x.find("<dataset");
  if (pos == String::npos) BadFile();
  for (;;) {
    std::size_t f = x.find("<field ", pos);
    std::size_t rows = x.find("<rows", pos);
    // Field tags count only before the rows element; anything further on is never taken for a
    // definition.
    if (f == String::npos || (rows != String::npos && f > rows)) break;
    std::size_t e = x.find("/>", f);
    if (e == String::npos) BadFile();
    String tag = x.substr(f, e - f);
    TDataSetImage::TDef d;
    d.Name = Attr(tag, "name");
    Integer type = GetEnumValue(TypeInfo_TFieldType(), Attr(tag, "type"));
    // GetEnumValue gives a negative value for an unknown type name. A missing size, precision or
    // attributes value defaults to 0.
    if (type < 0) BadFile();
    d.DataType = TFieldType(type);
    d.Size = StrToIntDef(Attr(tag, "size"), 0);
    d.Precision = StrToIntDef(Attr(tag, "precision"), 0);
    d.Attributes = TFieldAttributes::FromBits(std::uint64_t(StrToIntDef(Attr(tag, "attributes"), 0)));
    image.Defs.push_back(std::move(d));
    pos = e + 2;
  }
  const std::size_t n = image.Defs.size();
  for (;;) {
    std::size_t r = x.find("<row>", pos);
    if (r == String::npos) break;
    std::size_t end = x.find("</row>", r);
    if (end == String::npos) BadFile();
    std::vector<TVariant> row;
    std::size_t p = r + 5;
    // Reads exactly one v element per definition inside each row. Fewer before </row> is an error,
    // and any extra ones are skipped because the search resumes after </row>.
    while (row.size() < n) {
      std::size_t v = x.find("<v", p);
      if (v == String::npos || v > end) BadFile();
      std::size_t close = x.find('>', v);
      if (close == String::npos) BadFile();
      String tag = x.substr(v, close - v + 1);
      TFieldType t = image.Defs[row.size()].DataType;
      if (tag.find("/>") != String::npos) {
        row.push_back(TVariant::Null());
        p = close + 1;
        continue;
      }
      std::size_t stop = x.find("</v>", close);
      if (stop == String::npos || stop > end) BadFile();
      String text = XmlUnescape(x.substr(close + 1, stop - close - 1));
      TStore s = StoreOf(t);
      Int64 iv = 0;
      double fv = 0;
      String bv;
      switch (s) {
        // Bool values are parsed as integers, and FromStore treats any non-zero value as true.
        case TStore::Int: case TStore::Curr: case TStore::Bool:
          if (!TryStrToInt64(text, iv)) BadFile();
          break;
        case TStore::Float: case TStore::Date:
          if (!TryStrToFloat(text, fv, PointSettings())) BadFile();
          break;
        // Only a hex="1" attribute marks the text as hex; without it, the unescaped text is the
        // value.
        case TStore::Bytes: bv = Attr(tag, "hex") == "1" ? Unhex(text) : text; break;
      }
      row.push_back(FromStore(t, s, iv, fv, std::move(bv)));
      p = stop + 4;
    }
    image.Rows.push_back(std::move(row));
    pos = end + 6;
  }
  return image;
}

}  // namespace

void WriteDataSetImage(TStream& stream, const TDataSetImage& image, TPersistFormat format) {
  if (format == pfXML) WriteXml(stream, image);
  else WriteBinary(stream, image);
}

// Takes everything from the current position to the end. The binary form is recognised by its four
// magic bytes at the start, and the XML form by a dataset tag anywhere in the text.
TDataSetImage ReadDataSetImage(TStream& stream) {
  Int64 size = stream.Size() - stream.Position();
  String data(std::size_t(std::max<Int64>(size, 0)), '\0');
  if (!data.empty()) stream.ReadBuffer(data.data(), Int64(data.size()));
  if (data.size() >= 4 && std::memcmp(data.data(), kMagic, 4) == 0) return ReadBinary(data);
  if (data.find("<dataset") != String::npos) return ReadXml(data);
  BadFile();
}
