/*
 * Implements the class record queries, which walk a class and its ancestors through Parent. Also
 * holds the root TObject record and the builder steps that check a published property's type kind
 * and merge inherited properties into a class's lookup tables.
 */
#include "platform/rtl/Object.h"

#include <cstring>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"

TClass TObject::StaticClass() {
  // Built on the first call and kept for the program's life. TObject has no Parent, so its record
  // ends every ancestor walk below.
  static const TClassRec* const rec = [] {
    auto* r = new TClassRec;
    r->ClassName = "TObject";
    r->TypeInfo.Kind = tkClass;
    r->TypeInfo.Name = "TObject";
    r->TypeInfo.ClassType = r;
    r->NewObject = []() -> TObject* { return new TObject(); };
    classbuilder::FinishClassRec(*r);
    return r;
  }();
  return rec;
}

bool TObject::ClassNameIs(const String& name) const { return AsciiSameText(ClassName(), name); }

void ThrowInvalidPropertyValue() { throw EPropertyError("Invalid property value"); }

bool TClassRec::InheritsFrom(TClass ancestor) const {
  for (TClass c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

// Searches the class's own entries before its ancestors', so a method redeclared in a descendant
// hides the inherited one.
const TMethodEntry* TClassRec::FindMethod(const String& name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodEntry& m : c->OwnMethods)
      if (AsciiSameText(m.Name, name)) return &m;
  return nullptr;
}

const TMethodEntry* TClassRec::FindMethodByCode(const void* code) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodEntry& m : c->OwnMethods)
      if (&m == code) return &m;
  return nullptr;
}

const TFieldEntry* TClassRec::FindField(const String& name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TFieldEntry& f : c->OwnFields)
      if (AsciiSameText(f.Name, name)) return &f;
  return nullptr;
}

namespace {

// Looks a code value up in a method table of the documented byte layout.
bool NameFromMethodTable(const std::uint8_t* table, const void* code, String& name) {
  std::uint16_t count;
  std::memcpy(&count, table, 2);
  const std::uint8_t* p = table + 2;
  auto wanted = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code));
  bool wide = reinterpret_cast<std::uintptr_t>(code) > 0xFFFFFFFFu;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint16_t size;
    std::uint32_t value;
    // Fields are copied with memcpy because entries have varying sizes and need not be aligned.
    std::memcpy(&size, p, 2);
    std::memcpy(&value, p + 2, 4);
    std::uint8_t len = p[6];
    if (!wide && value == wanted) {
      name.assign(reinterpret_cast<const char*>(p + 7), len);
      return true;
    }
    // The stored entry size, not the name length, moves to the next entry.
    p += size;
  }
  return false;
}

}  // namespace

String TClassRec::MethodName(const void* code) const {
  if (!code) return {};
  for (TClass c = this; c; c = c->Parent) {
    // A class with a replacement table is searched only in that table; its own published methods
    // are then skipped.
    if (c->MethodTable) {
      String name;
      if (NameFromMethodTable(c->MethodTable, code, name)) return name;
    } else {
      for (const TMethodEntry& m : c->OwnMethods)
        if (&m == code) return m.Name;
    }
  }
  return {};
}

// The code of a published method is the address of its TMethodEntry. MethodAddress hands that
// address out, and FindMethodByCode and MethodName compare against it.
void* TClassRec::MethodAddress(const String& name) const {
  return const_cast<TMethodEntry*>(FindMethod(name));
}

namespace classbuilder {

void CheckKind(const TPropInfo& p, Family f) {
  TTypeKind k = p.PropType()->Kind;
  bool ok = false;
  switch (f) {
    case Family::Ord:
      ok = k == tkInteger || k == tkChar || k == tkWChar || k == tkEnumeration || k == tkSet ||
           k == tkInt64;
      break;
    case Family::Float:
    // Currency properties are expected to carry a tkFloat type record.
    case Family::Currency:
      ok = k == tkFloat;
      break;
    case Family::Str:
      ok = k == tkString || k == tkLString;
      break;
    case Family::WStr:
      ok = k == tkWString;
      break;
    case Family::Method:
      ok = k == tkMethod;
      break;
    case Family::Obj:
      ok = k == tkClass;
      break;
    case Family::Var:
      ok = k == tkVariant;
      break;
    case Family::Intf:
      ok = k == tkInterface;
      break;
  }
  if (!ok)
    throw EPropertyError("Published property " + p.Name + " does not match its type " +
                         p.PropType()->Name);
}

void FinishClassRec(TClassRec& rec) {
  // The parent must already be finished, because its AllProps and PropIndex are copied as the
  // starting point.
  if (rec.Parent) {
    rec.AllProps = rec.Parent->AllProps;
    rec.PropIndex = rec.Parent->PropIndex;
  }
  for (TPropInfo& p : rec.OwnProps) {
    String key = AsciiLowerCase(p.Name);
    // Example: a parent with A and B, and a child that redeclares B and adds C, gives the child
    // AllProps A, the child's own B, then C.
    auto it = rec.PropIndex.find(key);
    if (it != rec.PropIndex.end()) {
      // A redeclared property replaces the inherited one at its place.
      for (PPropInfo& slot : rec.AllProps)
        if (slot == it->second) slot = &p;
      it->second = &p;
    } else {
      rec.AllProps.push_back(&p);
      rec.PropIndex.emplace(std::move(key), &p);
    }
  }
  // The NameIndex of each property this class declares is its position in AllProps, so a
  // redeclared property takes the index of the inherited slot it replaced.
  for (std::size_t i = 0; i < rec.AllProps.size(); ++i)
    if (rec.AllProps[i]->Declarer == &rec)
      const_cast<TPropInfo*>(rec.AllProps[i])->NameIndex = static_cast<SmallInt>(i);
}

}  // namespace classbuilder
