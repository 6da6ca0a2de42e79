// Type records of the platform's basic types, and helpers that build the
// records of named types (enumerations, sets, subranges, method types).
#pragma once

#include <initializer_list>

#include "platform/rtl/TypInfo.h"

PTypeInfo TypeInfo_Integer();
PTypeInfo TypeInfo_Cardinal();
PTypeInfo TypeInfo_SmallInt();
PTypeInfo TypeInfo_ShortInt();
PTypeInfo TypeInfo_Byte();
PTypeInfo TypeInfo_Word();
PTypeInfo TypeInfo_Int64();
PTypeInfo TypeInfo_Boolean();
PTypeInfo TypeInfo_Char();
PTypeInfo TypeInfo_WideChar();
PTypeInfo TypeInfo_String();
PTypeInfo TypeInfo_WideString();
PTypeInfo TypeInfo_ShortString();
PTypeInfo TypeInfo_Single();
PTypeInfo TypeInfo_Double();
PTypeInfo TypeInfo_Extended();
PTypeInfo TypeInfo_Currency();
PTypeInfo TypeInfo_TDateTime();
PTypeInfo TypeInfo_TDate();
PTypeInfo TypeInfo_TTime();
PTypeInfo TypeInfo_Variant();
PTypeInfo TypeInfo_IInterface();
PTypeInfo TypeInfo_TNotifyEvent();

// The alignment of text, shared by controls and data fields.
enum TAlignment : Byte { taLeftJustify, taRightJustify, taCenter };
PTypeInfo TypeInfo_TAlignment();

TTypeInfo MakeOrdinalType(TTypeKind kind, const char* name, TOrdType ordType, Int64 minValue,
                          Int64 maxValue);
TTypeInfo MakeEnumType(const char* name, std::initializer_list<const char*> names);
TTypeInfo MakeSetType(const char* name, PPTypeInfo elementType);
TTypeInfo MakeFloatType(const char* name, TFloatType floatType);
TTypeInfo MakeStringType(TTypeKind kind, const char* name);
TTypeInfo MakeMethodType(const char* name, std::initializer_list<TParamInfo> params,
                         const char* resultType = nullptr);
TTypeInfo MakeInterfaceType(const char* name);

// Defines `PTypeInfo Fn()` returning one lazily built record.
#define DEFINE_TYPEINFO(Fn, ...)               \
  PTypeInfo Fn() {                             \
    static const TTypeInfo info = __VA_ARGS__; \
    return &info;                              \
  }
