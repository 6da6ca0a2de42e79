/*
 * Implements the parameter collection of commands and data sets. Each TParameter keeps its name in
 * wide form, plus type, direction, size and value, and SetValue fills in a missing type from the
 * value. TParameters looks names up without regard to case. MarkerNames and ParseSQL share one
 * scanner that reports each ":name" marker outside quotes and comments. ParseSQL turns each marker
 * into '?' and, with doCreate, rebuilds the collection from the names it finds.
 */
#include "platform/db/Parameters.h"

#include <cctype>

#include "platform/db/DBErrors.h"
#include "platform/db/Field.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"

IMPLEMENT_CLASS(TParameter) {
  b.Prop<&TParameter::FName, &TParameter::SetNameW>("Name", TypeInfo_WideString);
  b.Prop<&TParameter::FAttributes, &TParameter::SetAttributes>("Attributes", TypeInfo_TParameterAttributes)
      .Default(TParameterAttributes{});
  b.Prop<&TParameter::FDataType, &TParameter::SetDataType>("DataType", TypeInfo_TFieldType).Default(ftUnknown);
  b.Prop<&TParameter::FDirection, &TParameter::SetDirection>("Direction", TypeInfo_TParameterDirection)
      .Default(pdInput);
  b.Prop<&TParameter::FNumericScale, &TParameter::SetNumericScale>("NumericScale", TypeInfo_Byte).Default(0);
  b.Prop<&TParameter::FPrecision, &TParameter::SetPrecision>("Precision", TypeInfo_Byte).Default(0);
  b.Prop<&TParameter::FSize, &TParameter::SetSize>("Size", TypeInfo_Integer).Default(0);
  b.Prop<&TParameter::FValue, &TParameter::SetValue>("Value", TypeInfo_Variant);
}

String TParameter::Name() const { return UTF8Encode(FName); }
void TParameter::SetName(const String& value) { FName = UTF8Decode(value); }

TParameters* TParameter::Parameters() const { return static_cast<TParameters*>(Collection()); }

void TParameter::SetValue(const TVariant& value) {
  FValue = value;
  // A value of a known kind tells the type of a parameter that has none.
  if (FDataType != ftUnknown || VarIsClear(value)) return;
  switch (value.VarType()) {
    case varSmallint: case varShortInt: case varByte: FDataType = ftSmallint; break;
    case varInteger: case varWord: FDataType = ftInteger; break;
    case varLongWord: case varInt64: FDataType = ftLargeint; break;
    case varSingle: case varDouble: FDataType = ftFloat; break;
    case varCurrency: FDataType = ftBCD; break;
    case varDate: FDataType = ftDateTime; break;
    case varBoolean: FDataType = ftBoolean; break;
    case varOleStr: FDataType = ftWideString; break;
    case varString: FDataType = ftString; break;
    default: break;
  }
}

void TParameter::Assign(TPersistent* source) {
  auto* p = dynamic_cast<TParameter*>(source);
  // Any source that is not a parameter goes to the base class; a parameter source copies every
  // field, the name included.
  if (!p) return TCollectionItem::Assign(source);
  FName = p->FName;
  FAttributes = p->FAttributes;
  FDataType = p->FDataType;
  FDirection = p->FDirection;
  FNumericScale = p->FNumericScale;
  FPrecision = p->FPrecision;
  FSize = p->FSize;
  FValue = p->FValue;
}

// Only the type, size and value are taken from the field; name, direction, precision and scale
// stay as they were.
void TParameter::AssignField(TField* field) {
  FDataType = field->DataType();
  FSize = field->Size();
  FValue = field->Value();
}

// ---- TParameters ---------------------------------------------------------------

IMPLEMENT_CLASS(TParameters) {}

TParameters::TParameters(TPersistent* owner) : TOwnedCollection(owner, TParameter::StaticClass()) {}

TParameter* TParameters::CreateParameter(const String& name, TFieldType dataType, TParameterDirection direction,
                                         Integer size, const TVariant& value) {
  TParameter* p = AddParameter();
  p->SetName(name);
  p->SetDataType(dataType);
  p->SetDirection(direction);
  p->SetSize(size);
  p->SetValue(value);
  return p;
}

TParameter* TParameters::FindParam(const String& name) const {
  // A linear search; if two parameters share a name in any case, the first one wins.
  for (Integer i = 0; i < Count(); ++i)
    if (AnsiSameText(Items(i)->Name(), name)) return Items(i);
  return nullptr;
}

TParameter* TParameters::ParamByName(const String& name) const {
  TParameter* p = FindParam(name);
  if (!p) throw EADOError("Parameter '" + name + "' not found");
  return p;
}

namespace {

// Bytes of 0x80 and above count as name characters, so UTF-8 letters outside ASCII stay part of a
// name.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }

// Walks the SQL text, calling marker(name, begin, end) for each ":name".
template <class F>
void ScanMarkers(const String& sql, F marker) {
  const std::size_t n = sql.size();
  std::size_t i = 0;
  while (i < n) {
    char c = sql[i];
    // Quoted text and bracketed identifiers are skipped whole. A doubled quote closes and reopens,
    // so the skip still works. An unclosed quote moves i past n, which ends the loop.
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      char close = c == '[' ? ']' : c;
      ++i;
      while (i < n && sql[i] != close) ++i;
      ++i;
      continue;
    }
    // The newline itself is left for the next pass as an ordinary character.
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t end = sql.find("*/", i + 2);
      // An unclosed block comment swallows the rest of the text.
      i = end == String::npos ? n : end + 2;
      continue;
    }
    if (c == ':') {
      if (i + 1 < n && sql[i + 1] == ':') {
        // A cast ("x::int"), not a parameter.
        i += 2;
        continue;
      }
      std::size_t start = i;
      ++i;
      String name;
      // A quoted name such as :"my name" is the text between the quotes. When the closing quote is
      // missing, i ends at n+1, which the std::min below clamps.
      if (i < n && sql[i] == '"') {
        std::size_t end = sql.find('"', i + 1);
        if (end == String::npos) end = n;
        name = sql.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        while (i < n && IsNameChar(sql[i])) name += sql[i++];
      }
      // A lone ':' followed by no name, as in "a : b", is copied unchanged.
      if (!name.empty()) marker(name, start, std::min(i, n));
      continue;
    }
    ++i;
  }
}

}  // namespace

std::vector<String> TParameters::MarkerNames(const String& sql) {
  std::vector<String> names;
  ScanMarkers(sql, [&](const String& name, std::size_t, std::size_t) { names.push_back(name); });
  return names;
}

String TParameters::ParseSQL(const String& sql, bool doCreate) {
  String result;
  std::size_t last = 0;
  // Clearing first drops every old parameter along with its value.
  if (doCreate) Clear();
  // For "a = :x and b = :X" the result is "a = ? and b = ?". Every marker gets its own '?', but
  // doCreate makes only one parameter, because FindParam ignores case.
  ScanMarkers(sql, [&](const String& name, std::size_t begin, std::size_t end) {
    result += sql.substr(last, begin - last);
    result += '?';
    last = end;
    if (doCreate && !FindParam(name)) AddParameter()->SetName(name);
  });
  // Copies the text after the last marker, or all of it when there are none.
  result += sql.substr(last);
  return result;
}

void TParameters::Refresh() {
  // Does nothing when the owner does not offer IParameterSource.
  if (auto* source = dynamic_cast<IParameterSource*>(GetOwner())) source->RefreshParameters();
}
