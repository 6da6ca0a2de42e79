// Run-time type information: one immutable record per named type, one per
// published property, method and field, and one per class. Everything here is
// built once, at first use, and shared by every instance.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/rtl/Types.h"

class TObject;
class TVariant;
class IInterface;
struct TClassRec;
struct TTypeInfo;

// A class is a pointer to its immutable class record.
using TClass = const TClassRec*;

// Type records are reached through a function so that properties may name
// types (and classes) that are built later; this breaks definition cycles.
using PTypeInfo = const TTypeInfo*;
using PPTypeInfo = PTypeInfo (*)();

enum TTypeKind : std::uint8_t {
  tkUnknown = 0,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,  // 17
};

// A set of type kinds: bit n stands for the kind with code n (18 bits).
using TTypeKinds = std::uint32_t;
constexpr TTypeKinds TypeKindBit(TTypeKind k) { return TTypeKinds(1) << k; }
constexpr TTypeKinds tkAny = (TTypeKinds(1) << 18) - 1;
constexpr TTypeKinds tkMethods = TypeKindBit(tkMethod);
constexpr TTypeKinds tkProperties = tkAny & ~tkMethods & ~TypeKindBit(tkUnknown);

enum TOrdType : std::uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : std::uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };
enum TMethodKind : std::uint8_t { mkProcedure, mkFunction };

// Parameter flags of a method type.
enum : std::uint8_t { pfVar = 1, pfConst = 2, pfArray = 4, pfAddress = 8, pfReference = 16, pfOut = 32 };

struct TParamInfo {
  std::uint8_t Flags = 0;
  String Name;
  String TypeName;
};

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  String Name;

  // Ordinals (tkInteger, tkChar, tkWChar, tkEnumeration, tkInt64): the range.
  TOrdType OrdType = otSLong;
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  // Enumerations: value names by ordinal; BaseType is the enumeration itself
  // unless this is a subrange of another one.
  std::vector<String> EnumNames;
  PPTypeInfo BaseTypeRef = nullptr;
  // Sets: the element type.
  PPTypeInfo CompTypeRef = nullptr;
  // Floats.
  TFloatType FloatType = ftExtended;
  // Classes: the class record (set by the class record that owns this type).
  TClass ClassType = nullptr;
  // Method types: kind, parameters in order, result type name.
  TMethodKind MethodKind = mkProcedure;
  std::vector<TParamInfo> Params;
  String ResultType;

  PTypeInfo BaseType() const { return BaseTypeRef ? BaseTypeRef() : this; }
  PTypeInfo CompType() const { return CompTypeRef ? CompTypeRef() : nullptr; }
  bool IsOrdinal() const {
    return Kind == tkInteger || Kind == tkChar || Kind == tkWChar || Kind == tkEnumeration ||
           Kind == tkSet || Kind == tkInt64;
  }
};

// A method value: the code part names the handler, the data part the object
// that handles it. Codes 1 .. 999999 are placeholders and are never called.
struct TMethod {
  void* Code = nullptr;
  void* Data = nullptr;
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

constexpr std::uintptr_t MaxPlaceholderCode = 999999;
inline bool IsPlaceholderCode(const void* code) {
  auto v = reinterpret_cast<std::uintptr_t>(code);
  return v >= 1 && v <= MaxPlaceholderCode;
}
inline void* PlaceholderCode(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

// "No default": the writer always writes an ordinal property without one.
constexpr Int64 NoDefault = std::numeric_limits<std::int32_t>::min();
constexpr Integer NoIndex = std::numeric_limits<std::int32_t>::min();

// Type-erased accessors of one published property; the member used is
// chosen by the property's type kind.
union TPropGetter {
  Int64 (*Ord)(const TObject*);
  Extended (*Float)(const TObject*);
  String (*Str)(const TObject*);
  WideString (*WStr)(const TObject*);
  TMethod (*Method)(const TObject*);
  TObject* (*Obj)(const TObject*);
  TVariant (*Var)(const TObject*);
  IInterface* (*Intf)(const TObject*);
};
union TPropSetter {
  void (*Ord)(TObject*, Int64);
  void (*Float)(TObject*, Extended);
  void (*Str)(TObject*, const String&);
  void (*WStr)(TObject*, const WideString&);
  void (*Method)(TObject*, const TMethod&);
  void (*Obj)(TObject*, TObject*);
  void (*Var)(TObject*, const TVariant&);
  void (*Intf)(TObject*, IInterface*);
};

struct TPropInfo {
  String Name;
  PPTypeInfo PropTypeRef = nullptr;
  TPropGetter Get{};
  TPropSetter Set{};
  bool HasGetter = false;
  bool HasSetter = false;
  // Stored specifier: the predicate when given, else the constant.
  bool (*StoredProc)(const TObject*) = nullptr;
  bool StoredConst = true;
  Int64 Default = NoDefault;
  Integer Index = NoIndex;
  // Position among all published properties of the declaring class, ancestors first.
  SmallInt NameIndex = 0;
  TClass Declarer = nullptr;

  PTypeInfo PropType() const { return PropTypeRef(); }
  TTypeKind Kind() const { return PropType()->Kind; }
};
using PPropInfo = const TPropInfo*;

// A published method: name -> code. The code of a method value is the
// address of this record; Invoker calls the member with the typed arguments
// that Signature identifies.
struct TMethodEntry {
  String Name;
  void (*Invoker)() = nullptr;
  const void* Signature = nullptr;
  PPTypeInfo MethodTypeRef = nullptr;
  TClass Declarer = nullptr;
};

// A published field: the reader assigns it when it creates a component of that name.
struct TFieldEntry {
  String Name;
  TClass FieldClass = nullptr;
  void (*Assign)(TObject* instance, TObject* value) = nullptr;
  TObject* (*Read)(const TObject* instance) = nullptr;
};

// ---- Typed access to published properties ---------------------------------

PPropInfo GetPropInfo(TClass cls, const String& name);  // case-insensitive; nullptr when absent
PPropInfo GetPropInfo(const TObject* instance, const String& name);
// All published properties of a class, ancestors first, in declaration order.
const std::vector<PPropInfo>& GetPropInfos(TClass cls);
// The properties whose kinds are in the set, in declaration order (or sorted by name).
std::vector<PPropInfo> GetPropList(TClass cls, TTypeKinds kinds = tkAny, bool sorted = false);
bool IsPublishedProp(const TObject* instance, const String& name);
bool PropIsType(const TObject* instance, const String& name, TTypeKind kind);

Int64 GetOrdProp(const TObject* instance, PPropInfo prop);
void SetOrdProp(TObject* instance, PPropInfo prop, Int64 value);
Int64 GetInt64Prop(const TObject* instance, PPropInfo prop);
void SetInt64Prop(TObject* instance, PPropInfo prop, Int64 value);
Extended GetFloatProp(const TObject* instance, PPropInfo prop);
void SetFloatProp(TObject* instance, PPropInfo prop, Extended value);
String GetStrProp(const TObject* instance, PPropInfo prop);
void SetStrProp(TObject* instance, PPropInfo prop, const String& value);
WideString GetWideStrProp(const TObject* instance, PPropInfo prop);
void SetWideStrProp(TObject* instance, PPropInfo prop, const WideString& value);
TMethod GetMethodProp(const TObject* instance, PPropInfo prop);
void SetMethodProp(TObject* instance, PPropInfo prop, const TMethod& value);
TObject* GetObjectProp(const TObject* instance, PPropInfo prop);
void SetObjectProp(TObject* instance, PPropInfo prop, TObject* value);
TVariant GetVariantProp(const TObject* instance, PPropInfo prop);
void SetVariantProp(TObject* instance, PPropInfo prop, const TVariant& value);
IInterface* GetInterfaceProp(const TObject* instance, PPropInfo prop);
void SetInterfaceProp(TObject* instance, PPropInfo prop, IInterface* value);

// Enumerations and sets by name.
String GetEnumName(PTypeInfo type, Int64 value);  // "" when out of range
Integer GetEnumValue(PTypeInfo type, const String& name);  // -1 when unknown (case-insensitive)
String GetEnumProp(const TObject* instance, PPropInfo prop);
void SetEnumProp(TObject* instance, PPropInfo prop, const String& name);
String SetToString(PPropInfo prop, Int64 value, bool brackets = false);
String SetToString(PTypeInfo setType, Int64 value, bool brackets = false);
Int64 StringToSet(PTypeInfo setType, const String& text);  // "[a, b]" or "a,b"; EPropertyError on unknown
String GetSetProp(const TObject* instance, PPropInfo prop, bool brackets = false);
void SetSetProp(TObject* instance, PPropInfo prop, const String& value);

// Stored specifier and the writer's default test.
bool IsStoredProp(const TObject* instance, PPropInfo prop);
// True when the property holds its default value, so that the writer skips
// it: ordinals equal to their default (never with NoDefault), zero floats,
// empty strings, nil methods, zero 64-bit values, empty variants, nil
// references to components.
bool IsDefaultPropertyValue(const TObject* instance, PPropInfo prop);

// Method types: the handler is compatible when the parameter lists agree in
// count, flags and type names.
bool MethodTypesCompatible(PTypeInfo a, PTypeInfo b);
