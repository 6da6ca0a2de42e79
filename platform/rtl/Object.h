// TObject, the root of every class that takes part in streaming or the
// inspector, and TClassRec, the one immutable record of a class.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/TypInfo.h"

class TComponent;
class TCollection;

// Interfaces are abstract classes; asking an object for one is dynamic_cast.
class IInterface {
 public:
  virtual ~IInterface() = default;
};

// Raises EPropertyError "Invalid property value".
[[noreturn]] void ThrowInvalidPropertyValue();
class TCollectionItem;
class TPersistent;

struct TClassRec {
  String ClassName;
  TClass Parent = nullptr;
  String UnitName;
  // The class's own tkClass type record.
  TTypeInfo TypeInfo;

  // Virtual constructors: one of them is set for classes that can be created
  // by name (components by their owner, collection items by their collection,
  // other persistent classes without arguments).
  TComponent* (*NewComponent)(TComponent* owner) = nullptr;
  TCollectionItem* (*NewItem)(TCollection* collection) = nullptr;
  TObject* (*NewObject)() = nullptr;

  // Published members declared by this class itself, in declaration order.
  std::vector<TPropInfo> OwnProps;
  std::vector<TMethodEntry> OwnMethods;
  std::vector<TFieldEntry> OwnFields;

  // All published properties, ancestors first, and a case-insensitive index.
  std::vector<PPropInfo> AllProps;
  std::unordered_map<String, PPropInfo> PropIndex;

  // The published-method table that the writer consults to name handler
  // codes. Null means "the published methods above". It can be replaced
  // for the duration of a write; the table is laid out as: 2-byte entry
  // count, then per entry 2 bytes entry size (name length + 7), 4 bytes code
  // value, 1 byte name length and the name's characters.
  mutable const std::uint8_t* MethodTable = nullptr;

  bool InheritsFrom(TClass ancestor) const;
  const TMethodEntry* FindMethod(const String& name) const;  // own and ancestors
  const TMethodEntry* FindMethodByCode(const void* code) const;
  const TFieldEntry* FindField(const String& name) const;
  // The handler name of a method code, through the replaceable method
  // tables of this class and its ancestors; "" when not found.
  String MethodName(const void* code) const;
  void* MethodAddress(const String& name) const;
};

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  const String& ClassName() const { return ClassType()->ClassName; }
  bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
  bool ClassNameIs(const String& name) const;

  void* MethodAddress(const String& name) const { return ClassType()->MethodAddress(name); }
  String MethodName(const void* code) const { return ClassType()->MethodName(code); }
};

// Frees an object and clears the reference.
template <class T>
void FreeAndNil(T*& object) {
  T* p = object;
  object = nullptr;
  delete p;
}

template <class T>
class TClassBuilder;

// Declares the class metadata of a class; put it first in the class body.
// DescribeClass (written with IMPLEMENT_CLASS) may publish private members.
#define DECLARE_CLASS(Name, Parent)                              \
 public:                                                         \
  using inherited = Parent;                                      \
  static TClass StaticClass();                                   \
  TClass ClassType() const override { return StaticClass(); }    \
                                                                 \
 private:                                                        \
  static void DescribeClass(TClassBuilder<Name>& b);             \
  template <class>                                               \
  friend class TClassBuilder;                                    \
                                                                 \
 private:

template <class T>
PTypeInfo ClassTypeInfo() {
  return &T::StaticClass()->TypeInfo;
}
