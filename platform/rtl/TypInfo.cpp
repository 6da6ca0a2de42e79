/*
 * Gives runtime access to published properties through their type records. A property is found by
 * its ASCII-lower-cased name in the class's index. It is then read or written through its getter
 * and setter function tables, after a check of its kind and of whether it has that accessor;
 * failures raise EPropertyError. String accessors convert between UTF-8 String and UTF-16
 * WideString, so either string kind can be read or written as the other. Further helpers turn
 * enumerations and sets into names and back, decide whether a value counts as default, compare
 * method signatures and build the built-in type records.
 */
#include "platform/rtl/TypInfo.h"

#include <algorithm>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Variants.h"

namespace {

[[noreturn]] void NotReadable(PPropInfo prop) {
  throw EPropertyError("Property " + prop->Name + " is write-only");
}
// Raised when a property has no setter.
[[noreturn]] void NotWritable(PPropInfo prop) {
  throw EPropertyError("Property " + prop->Name + " is read-only");
}
// The message names the property's type, not the property itself.
[[noreturn]] void WrongKind(PPropInfo prop) {
  throw EPropertyError("Invalid property type: " + prop->PropType()->Name);
}

// All these kinds share the Ord accessors, which carry the value as Int64, so tkInt64 can go
// through GetOrdProp as well.
bool IsOrdinalKind(TTypeKind k) {
  return k == tkInteger || k == tkChar || k == tkWChar || k == tkEnumeration || k == tkSet ||
         k == tkInt64;
}
// tkString and tkLString both use the Str accessors; tkWString uses the separate WStr ones.
bool IsStringKind(TTypeKind k) {
  return k == tkString || k == tkLString;
}

}  // namespace

// ---- Property lookup ------------------------------------------------------

PPropInfo GetPropInfo(TClass cls, const String& name) {
  // A null class yields nullptr. The name is lower-cased with ASCII rules before lookup, so
  // PropIndex keys must already be lower-case for the search to be case-insensitive.
  if (!cls) return nullptr;
  auto it = cls->PropIndex.find(AsciiLowerCase(name));
  return it == cls->PropIndex.end() ? nullptr : it->second;
}

PPropInfo GetPropInfo(const TObject* instance, const String& name) {
  return instance ? GetPropInfo(instance->ClassType(), name) : nullptr;
}

// Unlike GetPropInfo, there is no null check here, so cls must not be null.
const std::vector<PPropInfo>& GetPropInfos(TClass cls) {
  return cls->AllProps;
}

// Filters AllProps by testing each property's kind bit against kinds. stable_sort on lower-cased
// names keeps AllProps order for names that differ only in case.
std::vector<PPropInfo> GetPropList(TClass cls, TTypeKinds kinds, bool sorted) {
  std::vector<PPropInfo> list;
  for (PPropInfo p : cls->AllProps)
    if (kinds & TypeKindBit(p->Kind())) list.push_back(p);
  if (sorted)
    std::stable_sort(list.begin(), list.end(), [](PPropInfo a, PPropInfo b) {
      return AsciiLowerCase(a->Name) < AsciiLowerCase(b->Name);
    });
  return list;
}

bool IsPublishedProp(const TObject* instance, const String& name) {
  return GetPropInfo(instance, name) != nullptr;
}

// An unknown name throws here, whereas IsPublishedProp returns false for it.
bool PropIsType(const TObject* instance, const String& name, TTypeKind kind) {
  PPropInfo p = GetPropInfo(instance, name);
  if (!p) throw EPropertyError("Unknown property: " + name);
  return p->Kind() == kind;
}

// ---- Typed access ---------------------------------------------------------

Int64 GetOrdProp(const TObject* instance, PPropInfo prop) {
  // The kind is checked before the getter, so a write-only property of the wrong kind reports the
  // wrong type.
  if (!IsOrdinalKind(prop->Kind())) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Ord(instance);
}

void SetOrdProp(TObject* instance, PPropInfo prop, Int64 value) {
  if (!IsOrdinalKind(prop->Kind())) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  prop->Set.Ord(instance, value);
}

// Shares the ordinal path, so any ordinal kind, not only tkInt64, can be read here.
Int64 GetInt64Prop(const TObject* instance, PPropInfo prop) {
  return GetOrdProp(instance, prop);
}
void SetInt64Prop(TObject* instance, PPropInfo prop, Int64 value) {
  SetOrdProp(instance, prop, value);
}

Extended GetFloatProp(const TObject* instance, PPropInfo prop) {
  if (prop->Kind() != tkFloat) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Float(instance);
}

void SetFloatProp(TObject* instance, PPropInfo prop, Extended value) {
  if (prop->Kind() != tkFloat) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  prop->Set.Float(instance, value);
}

String GetStrProp(const TObject* instance, PPropInfo prop) {
  TTypeKind k = prop->Kind();
  // The string accessors check the getter before the kind, the opposite order to the other
  // accessors.
  if (!prop->HasGetter) NotReadable(prop);
  if (IsStringKind(k)) return prop->Get.Str(instance);
  if (k == tkWString) return UTF16ToUTF8(prop->Get.WStr(instance));
  // WrongKind is [[noreturn]], which is why control never reaches the end of this non-void
  // function.
  WrongKind(prop);
}

void SetStrProp(TObject* instance, PPropInfo prop, const String& value) {
  TTypeKind k = prop->Kind();
  if (!prop->HasSetter) NotWritable(prop);
  // Returning the void setter call ends the function on this branch.
  if (IsStringKind(k)) return prop->Set.Str(instance, value);
  if (k == tkWString) return prop->Set.WStr(instance, UTF8ToUTF16(value));
  WrongKind(prop);
}

WideString GetWideStrProp(const TObject* instance, PPropInfo prop) {
  TTypeKind k = prop->Kind();
  if (!prop->HasGetter) NotReadable(prop);
  if (k == tkWString) return prop->Get.WStr(instance);
  if (IsStringKind(k)) return UTF8ToUTF16(prop->Get.Str(instance));
  WrongKind(prop);
}

void SetWideStrProp(TObject* instance, PPropInfo prop, const WideString& value) {
  TTypeKind k = prop->Kind();
  if (!prop->HasSetter) NotWritable(prop);
  if (k == tkWString) return prop->Set.WStr(instance, value);
  if (IsStringKind(k)) return prop->Set.Str(instance, UTF16ToUTF8(value));
  WrongKind(prop);
}

TMethod GetMethodProp(const TObject* instance, PPropInfo prop) {
  if (prop->Kind() != tkMethod) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Method(instance);
}

void SetMethodProp(TObject* instance, PPropInfo prop, const TMethod& value) {
  if (prop->Kind() != tkMethod) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  prop->Set.Method(instance, value);
}

TObject* GetObjectProp(const TObject* instance, PPropInfo prop) {
  if (prop->Kind() != tkClass) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Obj(instance);
}

void SetObjectProp(TObject* instance, PPropInfo prop, TObject* value) {
  if (prop->Kind() != tkClass) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  // A non-null value must inherit from the property's declared class; nil is always accepted.
  if (value && !value->InheritsFrom(prop->PropType()->ClassType)) ThrowInvalidPropertyValue();
  prop->Set.Obj(instance, value);
}

TVariant GetVariantProp(const TObject* instance, PPropInfo prop) {
  if (prop->Kind() != tkVariant) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Var(instance);
}

void SetVariantProp(TObject* instance, PPropInfo prop, const TVariant& value) {
  if (prop->Kind() != tkVariant) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  prop->Set.Var(instance, value);
}

IInterface* GetInterfaceProp(const TObject* instance, PPropInfo prop) {
  if (prop->Kind() != tkInterface) WrongKind(prop);
  if (!prop->HasGetter) NotReadable(prop);
  return prop->Get.Intf(instance);
}

void SetInterfaceProp(TObject* instance, PPropInfo prop, IInterface* value) {
  if (prop->Kind() != tkInterface) WrongKind(prop);
  if (!prop->HasSetter) NotWritable(prop);
  prop->Set.Intf(instance, value);
}

// ---- Enumerations and sets ------------------------------------------------

String GetEnumName(PTypeInfo type, Int64 value) {
  // Names come from the base type, so a subrange shares its base's names. For Boolean, 1 gives
  // "True" and 2 gives "". Non-enumeration types return the decimal text.
  if (type->Kind == tkEnumeration) {
    PTypeInfo base = type->BaseType();
    if (value >= 0 && value < static_cast<Int64>(base->EnumNames.size()))
      return base->EnumNames[static_cast<std::size_t>(value)];
    return {};
  }
  return std::to_string(value);
}

// Enumeration names match case-insensitively and return their index. Other types parse with
// std::stoi, which reads a leading number ("12abc" gives 12) and returns -1 on failure.
Integer GetEnumValue(PTypeInfo type, const String& name) {
  if (type->Kind == tkEnumeration) {
    PTypeInfo base = type->BaseType();
    for (std::size_t i = 0; i < base->EnumNames.size(); ++i)
      if (AsciiSameText(base->EnumNames[i], name)) return static_cast<Integer>(i);
    return -1;
  }
  try {
    return std::stoi(name);
  } catch (...) {
    return -1;
  }
}

String GetEnumProp(const TObject* instance, PPropInfo prop) {
  return GetEnumName(prop->PropType(), GetOrdProp(instance, prop));
}

void SetEnumProp(TObject* instance, PPropInfo prop, const String& name) {
  Integer v = GetEnumValue(prop->PropType(), name);
  // Any negative result counts as not found, so a negative number for a non-enumeration type is
  // rejected too.
  if (v < 0) throw EPropertyError("Invalid property element: " + name);
  SetOrdProp(instance, prop, v);
}

// Bit b stands for the element with ordinal b + MinValue. Example: value 5 sets bits 0 and 2,
// which for a TAlignment element type gives "[taLeftJustify,taCenter]". Without an element type,
// bit numbers are written, and an empty set gives "[]" or "".
String SetToString(PTypeInfo setType, Int64 value, bool brackets) {
  PTypeInfo elem = setType->CompType();
  String result;
  for (int bit = 0; bit < 64; ++bit) {
    if (!(static_cast<UInt64>(value) & (UInt64(1) << bit))) continue;
    if (!result.empty()) result += ',';
    result += elem ? GetEnumName(elem, bit + elem->MinValue) : std::to_string(bit);
  }
  return brackets ? "[" + result + "]" : result;
}

String SetToString(PPropInfo prop, Int64 value, bool brackets) {
  return SetToString(prop->PropType(), value, brackets);
}

// Commas, blanks, tabs and brackets all separate names, so "[a, b]" and "a b" parse alike and
// empty text gives 0. Repeated names set the same bit. Without an element type every name fails,
// so only text with no names is accepted.
Int64 StringToSet(PTypeInfo setType, const String& text) {
  PTypeInfo elem = setType->CompType();
  UInt64 result = 0;
  std::size_t i = 0;
  auto isSep = [](char c) { return c == ',' || c == ' ' || c == '[' || c == ']' || c == '\t'; };
  while (i < text.size()) {
    while (i < text.size() && isSep(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isSep(text[i])) ++i;
    // Only separators were left at the end of the text.
    if (start == i) break;
    String name = text.substr(start, i - start);
    Integer v = elem ? GetEnumValue(elem, name) : -1;
    if (v < 0) throw EPropertyError("Invalid property element: " + name);
    result |= UInt64(1) << (v - (elem ? elem->MinValue : 0));
  }
  return static_cast<Int64>(result);
}

String GetSetProp(const TObject* instance, PPropInfo prop, bool brackets) {
  return SetToString(prop, GetOrdProp(instance, prop), brackets);
}

void SetSetProp(TObject* instance, PPropInfo prop, const String& value) {
  SetOrdProp(instance, prop, StringToSet(prop->PropType(), value));
}

// ---- Stored and default ---------------------------------------------------

bool IsStoredProp(const TObject* instance, PPropInfo prop) {
  // A stored function, when present, overrides the constant stored flag.
  return prop->StoredProc ? prop->StoredProc(instance) : prop->StoredConst;
}

bool IsDefaultPropertyValue(const TObject* instance, PPropInfo prop) {
  // With no getter there is nothing to read back, so the value is treated as default.
  if (!prop->HasGetter) return true;
  switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      // Ordinal kinds are default only if they declare a default and the value matches it. With
      // NoDefault the value is never default and is always written.
      return prop->Default != NoDefault && GetOrdProp(instance, prop) == prop->Default;
    case tkInt64:
      // Int64, float, string, method, variant, class and interface kinds have no declared default
      // and compare against zero, empty or nil.
      return GetOrdProp(instance, prop) == 0;
    case tkFloat:
      return GetFloatProp(instance, prop) == 0;
    case tkString:
    case tkLString:
      return prop->Get.Str(instance).empty();
    case tkWString:
      return prop->Get.WStr(instance).empty();
    case tkMethod:
      return GetMethodProp(instance, prop).Code == nullptr;
    case tkVariant:
      return VarIsEmpty(GetVariantProp(instance, prop));
    case tkClass: {
      // A reference to a component is default when nil; owned persistent
      // objects are written through their own properties.
      TObject* obj = GetObjectProp(instance, prop);
      return obj == nullptr;
    }
    case tkInterface:
      return GetInterfaceProp(instance, prop) == nullptr;
    // Any other kind is never default.
    default:
      return false;
  }
}

// ---- Method types ---------------------------------------------------------

bool MethodTypesCompatible(PTypeInfo a, PTypeInfo b) {
  // Identical pointers, including two nulls, match at once.
  if (a == b) return true;
  if (!a || !b || a->Kind != tkMethod || b->Kind != tkMethod) return false;
  // Otherwise the signatures must agree on method kind, parameter count, result type name
  // (case-insensitive) and, for each parameter, the var/const/out/array flags and type name.
  // Parameter names are not compared.
  if (a->MethodKind != b->MethodKind || a->Params.size() != b->Params.size()) return false;
  if (!AsciiSameText(a->ResultType, b->ResultType)) return false;
  for (std::size_t i = 0; i < a->Params.size(); ++i) {
    const TParamInfo& pa = a->Params[i];
    const TParamInfo& pb = b->Params[i];
    if ((pa.Flags & (pfVar | pfConst | pfOut | pfArray)) !=
        (pb.Flags & (pfVar | pfConst | pfOut | pfArray)))
      return false;
    if (!AsciiSameText(pa.TypeName, pb.TypeName)) return false;
  }
  return true;
}

// ---- Basic type records ---------------------------------------------------

TTypeInfo MakeOrdinalType(TTypeKind kind, const char* name, TOrdType ordType, Int64 minValue,
                          Int64 maxValue) {
  // Only the kind-specific fields are set; the rest keep TTypeInfo's defaults.
  TTypeInfo t;
  t.Kind = kind;
  t.Name = name;
  t.OrdType = ordType;
  t.MinValue = minValue;
  t.MaxValue = maxValue;
  return t;
}

// Ordinals run from 0 to count-1. Boolean's two names give MaxValue 1 and otUByte. Up to 256 names
// fit a byte, more need a word, and an empty list gives MaxValue -1.
TTypeInfo MakeEnumType(const char* name, std::initializer_list<const char*> names) {
  TTypeInfo t;
  t.Kind = tkEnumeration;
  t.Name = name;
  for (const char* n : names) t.EnumNames.emplace_back(n);
  t.MinValue = 0;
  t.MaxValue = static_cast<Int64>(t.EnumNames.size()) - 1;
  t.OrdType = t.EnumNames.size() <= 256 ? otUByte : otUWord;
  return t;
}

// The element type is kept as the given PPTypeInfo; SetToString and StringToSet reach it through
// CompType().
TTypeInfo MakeSetType(const char* name, PPTypeInfo elementType) {
  TTypeInfo t;
  t.Kind = tkSet;
  t.Name = name;
  t.CompTypeRef = elementType;
  return t;
}

TTypeInfo MakeFloatType(const char* name, TFloatType floatType) {
  TTypeInfo t;
  t.Kind = tkFloat;
  t.Name = name;
  t.FloatType = floatType;
  return t;
}

TTypeInfo MakeStringType(TTypeKind kind, const char* name) {
  TTypeInfo t;
  t.Kind = kind;
  t.Name = name;
  return t;
}

// A null resultType leaves MethodKind and ResultType at their defaults. A non-null one makes the
// type mkFunction, which MethodTypesCompatible then compares.
TTypeInfo MakeMethodType(const char* name, std::initializer_list<TParamInfo> params,
                         const char* resultType) {
  TTypeInfo t;
  t.Kind = tkMethod;
  t.Name = name;
  t.Params = params;
  if (resultType) {
    t.MethodKind = mkFunction;
    t.ResultType = resultType;
  }
  return t;
}

TTypeInfo MakeInterfaceType(const char* name) {
  TTypeInfo t;
  t.Kind = tkInterface;
  t.Name = name;
  return t;
}

// Built-in type records. TDateTime, TDate and TTime share ftDouble with Double but keep their own
// names. Variant needs only a kind and a name, so it uses MakeStringType. TNotifyEvent takes one
// TObject parameter, Sender, and has no result.
DEFINE_TYPEINFO(TypeInfo_Integer,
                MakeOrdinalType(tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_Cardinal, MakeOrdinalType(tkInteger, "Cardinal", otULong, 0, UINT32_MAX))
DEFINE_TYPEINFO(TypeInfo_SmallInt,
                MakeOrdinalType(tkInteger, "SmallInt", otSWord, INT16_MIN, INT16_MAX))
DEFINE_TYPEINFO(TypeInfo_ShortInt,
                MakeOrdinalType(tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX))
DEFINE_TYPEINFO(TypeInfo_Byte, MakeOrdinalType(tkInteger, "Byte", otUByte, 0, UINT8_MAX))
DEFINE_TYPEINFO(TypeInfo_Word, MakeOrdinalType(tkInteger, "Word", otUWord, 0, UINT16_MAX))
DEFINE_TYPEINFO(TypeInfo_Int64, MakeOrdinalType(tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX))
DEFINE_TYPEINFO(TypeInfo_Boolean, MakeEnumType("Boolean", {"False", "True"}))
DEFINE_TYPEINFO(TypeInfo_Char, MakeOrdinalType(tkChar, "Char", otUByte, 0, 255))
DEFINE_TYPEINFO(TypeInfo_WideChar, MakeOrdinalType(tkWChar, "WideChar", otUWord, 0, 65535))
DEFINE_TYPEINFO(TypeInfo_String, MakeStringType(tkLString, "String"))
DEFINE_TYPEINFO(TypeInfo_WideString, MakeStringType(tkWString, "WideString"))
DEFINE_TYPEINFO(TypeInfo_ShortString, MakeStringType(tkString, "ShortString"))
DEFINE_TYPEINFO(TypeInfo_Single, MakeFloatType("Single", ftSingle))
DEFINE_TYPEINFO(TypeInfo_Double, MakeFloatType("Double", ftDouble))
DEFINE_TYPEINFO(TypeInfo_Extended, MakeFloatType("Extended", ftExtended))
DEFINE_TYPEINFO(TypeInfo_Currency, MakeFloatType("Currency", ftCurr))
DEFINE_TYPEINFO(TypeInfo_TDateTime, MakeFloatType("TDateTime", ftDouble))
DEFINE_TYPEINFO(TypeInfo_TDate, MakeFloatType("TDate", ftDouble))
DEFINE_TYPEINFO(TypeInfo_TTime, MakeFloatType("TTime", ftDouble))
DEFINE_TYPEINFO(TypeInfo_Variant, MakeStringType(tkVariant, "Variant"))
DEFINE_TYPEINFO(TypeInfo_IInterface, MakeInterfaceType("IInterface"))
DEFINE_TYPEINFO(TypeInfo_TNotifyEvent, MakeMethodType("TNotifyEvent", {{0, "Sender", "TObject"}}))
DEFINE_TYPEINFO(TypeInfo_TAlignment,
                MakeEnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}))
