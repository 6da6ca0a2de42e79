// Builds the class records. Include only in .cpp files that describe a class:
//
//   IMPLEMENT_CLASS(TButton) {
//     b.Prop<&TButton::GetCaption, &TButton::SetCaption>("Caption", TypeInfo_TCaption);
//     b.Prop<&TButton::FDefault, &TButton::SetDefault>("Default", TypeInfo_Boolean).Default(false);
//     b.Method<&TButton::Click>("Click");
//   }
//
// Accessors are data members, getters `V Get() const` and setters `void Set(V)`
// or `void Set(const V&)`; each becomes a plain function thunk, so nothing is
// stored per instance.
#pragma once

#include <type_traits>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Sets.h"

namespace classbuilder {

// Maps a member-pointer type to its owning class and its plain value type. The primary template is
// never defined, so an accessor of any other shape fails to compile.
template <class M>
struct Member;
template <class C, class T>
struct Member<T C::*> {
  using Class = C;
  using Value = std::remove_cvref_t<T>;
};
template <class C, class R>
struct Member<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct Member<R (C::*)()> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
// Setters taking V or const V& both reduce to V through remove_cvref_t.
template <class C, class A>
struct Member<void (C::*)(A)> {
  using Class = C;
  using Value = std::remove_cvref_t<A>;
};

// For a data member the parenthesized expression makes decltype(auto) return a const reference
// rather than a copy. A getter is called through a const_cast, so getters that are not declared
// const also work from the const object pointer.
template <auto G>
decltype(auto) Read(const TObject* o) {
  using M = decltype(G);
  using C = typename Member<M>::Class;
  if constexpr (std::is_member_object_pointer_v<M>)
    return (static_cast<const C*>(o)->*G);
  else
    return (const_cast<C*>(static_cast<const C*>(o))->*G)();
}

// A data member is assigned directly, and a setter is called with the forwarded value.
template <auto S, class V>
void Write(TObject* o, V&& v) {
  using M = decltype(S);
  using C = typename Member<M>::Class;
  if constexpr (std::is_member_object_pointer_v<M>)
    static_cast<C*>(o)->*S = std::forward<V>(v);
  else
    (static_cast<C*>(o)->*S)(std::forward<V>(v));
}

// Packs any ordinal-family value into Int64. Enums go through their underlying type, sets through
// Bits(), and integers and bool through a plain cast.
template <class V>
Int64 ToOrd(const V& v) {
  if constexpr (std::is_enum_v<V>)
    return static_cast<Int64>(static_cast<std::underlying_type_t<V>>(v));
  else if constexpr (IsTSet<V>::value)
    return static_cast<Int64>(v.Bits());
  else
    return static_cast<Int64>(v);
}
// Inverse of ToOrd. bool is tested for nonzero, so 2 reads back as true; sets are rebuilt with
// FromBits.
template <class V>
V FromOrd(Int64 x) {
  if constexpr (std::is_enum_v<V>)
    return static_cast<V>(static_cast<std::underlying_type_t<V>>(x));
  else if constexpr (IsTSet<V>::value)
    return V::FromBits(static_cast<std::uint64_t>(x));
  else if constexpr (std::is_same_v<V, bool>)
    return x != 0;
  else
    return static_cast<V>(x);
}

// Which accessor family a C++ value type uses.
enum class Family { Ord, Float, Currency, Str, WStr, Method, Obj, Var, Intf };

// The order of tests matters. String, WideString and Currency are matched before the generic
// floating-point and pointer tests, event types before pointers, and only integral, enum or set
// types fall through to Ord.
template <class V>
constexpr Family FamilyOf() {
  if constexpr (std::is_same_v<V, String>)
    return Family::Str;
  else if constexpr (std::is_same_v<V, WideString>)
    return Family::WStr;
  else if constexpr (std::is_same_v<V, Currency>)
    return Family::Currency;
  else if constexpr (std::is_floating_point_v<V>)
    return Family::Float;
  else if constexpr (std::is_base_of_v<TEventBase, V> || std::is_same_v<V, TMethod>)
    return Family::Method;
  else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
    return Family::Obj;
  else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<IInterface, std::remove_pointer_t<V>>)
    return Family::Intf;
  else if constexpr (std::is_same_v<V, TVariant>)
    return Family::Var;
  else {
    // Any type that matched none of the families stops compilation here instead of producing a bad
    // accessor.
    static_assert(std::is_integral_v<V> || std::is_enum_v<V> || IsTSet<V>::value,
                  "unsupported published property type");
    return Family::Ord;
  }
}

template <class V>
TMethod MethodOf(const V& v) {
  if constexpr (std::is_same_v<V, TMethod>)
    return v;
  else
    return v.Method();
}

// Each static function below is a plain function with no state, so its address can fill the
// matching TPropInfo Get slot. Only the one that fits V's family is ever instantiated.
template <auto G>
struct Getter {
  using V = typename Member<decltype(G)>::Value;
  static Int64 Ord(const TObject* o) { return ToOrd<V>(Read<G>(o)); }
  static Extended Float(const TObject* o) { return static_cast<Extended>(Read<G>(o)); }
  // Currency keeps a scaled integer with four implied decimals, so Scaled 12345 reads as 1.2345.
  static Extended Curr(const TObject* o) { return static_cast<Extended>(Read<G>(o).Scaled) / 10000; }
  static String Str(const TObject* o) { return Read<G>(o); }
  static WideString WStr(const TObject* o) { return Read<G>(o); }
  static TMethod Method(const TObject* o) { return MethodOf<V>(Read<G>(o)); }
  static TObject* Obj(const TObject* o) { return Read<G>(o); }
  // The defaulted template parameter lets SetGetter name this as Getter<G>::template Var<> and
  // take its address.
  template <class R = TVariant>
  static R Var(const TObject* o) {
    return Read<G>(o);
  }
  static IInterface* Intf(const TObject* o) { return Read<G>(o); }
};

template <auto S>
struct Setter {
  using V = typename Member<decltype(S)>::Value;
  static void Ord(TObject* o, Int64 x) { Write<S>(o, FromOrd<V>(x)); }
  static void Float(TObject* o, Extended x) { Write<S>(o, static_cast<V>(x)); }
  static void Curr(TObject* o, Extended x) {
    Currency c;
    // Rounds half away from zero. 1.23456 gives 12345.6 + 0.5, truncated to 12346; -1.23456 gives
    // -12346.
    c.Scaled = static_cast<Int64>(x * 10000 + (x < 0 ? -0.5L : 0.5L));
    Write<S>(o, c);
  }
  static void Str(TObject* o, const String& x) { Write<S>(o, x); }
  static void WStr(TObject* o, const WideString& x) { Write<S>(o, x); }
  // TMethod values are written as they are. Event types get a fresh V whose method is set first,
  // so the setter receives a whole event object.
  static void Method(TObject* o, const TMethod& m) {
    if constexpr (std::is_same_v<V, TMethod>) {
      Write<S>(o, m);
    } else {
      V ev;
      ev.SetMethod(m);
      Write<S>(o, ev);
    }
  }
  static void Obj(TObject* o, TObject* x) {
    using P = std::remove_pointer_t<V>;
    // nullptr is written through as nullptr. A non-null object that is not a P makes the
    // dynamic_cast fail, and that case throws before anything is written.
    P* typed = x ? dynamic_cast<P*>(x) : nullptr;
    if (x && !typed) ThrowInvalidPropertyValue();
    Write<S>(o, typed);
  }
  template <class R = TVariant>
  static void Var(TObject* o, const R& x) {
    Write<S>(o, x);
  }
  static void Intf(TObject* o, IInterface* x) {
    using P = std::remove_pointer_t<V>;
    P* typed = x ? dynamic_cast<P*>(x) : nullptr;
    if (x && !typed) ThrowInvalidPropertyValue();
    Write<S>(o, typed);
  }
};

// Checks that a property's C++ type family fits its type record's kind.
void CheckKind(const TPropInfo& p, Family f);

// CheckKind compares the C++ family with the property's type record before anything is stored.
// Only the Get slot for that family is filled; Currency shares the Float slot and scales by 10000.
template <auto G>
void SetGetter(TPropInfo& p) {
  using V = typename Member<decltype(G)>::Value;
  constexpr Family f = FamilyOf<V>();
  CheckKind(p, f);
  p.HasGetter = true;
  if constexpr (f == Family::Ord) p.Get.Ord = &Getter<G>::Ord;
  if constexpr (f == Family::Float) p.Get.Float = &Getter<G>::Float;
  if constexpr (f == Family::Currency) p.Get.Float = &Getter<G>::Curr;
  if constexpr (f == Family::Str) p.Get.Str = &Getter<G>::Str;
  if constexpr (f == Family::WStr) p.Get.WStr = &Getter<G>::WStr;
  if constexpr (f == Family::Method) p.Get.Method = &Getter<G>::Method;
  if constexpr (f == Family::Obj) p.Get.Obj = &Getter<G>::Obj;
  if constexpr (f == Family::Var) p.Get.Var = &Getter<G>::template Var<>;
  if constexpr (f == Family::Intf) p.Get.Intf = &Getter<G>::Intf;
}

// Fills the Set slot with the same family rules as SetGetter, Currency again going through the
// Float slot.
template <auto S>
void SetSetter(TPropInfo& p) {
  using V = typename Member<decltype(S)>::Value;
  constexpr Family f = FamilyOf<V>();
  p.HasSetter = true;
  if constexpr (f == Family::Ord) p.Set.Ord = &Setter<S>::Ord;
  if constexpr (f == Family::Float) p.Set.Float = &Setter<S>::Float;
  if constexpr (f == Family::Currency) p.Set.Float = &Setter<S>::Curr;
  if constexpr (f == Family::Str) p.Set.Str = &Setter<S>::Str;
  if constexpr (f == Family::WStr) p.Set.WStr = &Setter<S>::WStr;
  if constexpr (f == Family::Method) p.Set.Method = &Setter<S>::Method;
  if constexpr (f == Family::Obj) p.Set.Obj = &Setter<S>::Obj;
  if constexpr (f == Family::Var) p.Set.Var = &Setter<S>::template Var<>;
  if constexpr (f == Family::Intf) p.Set.Intf = &Setter<S>::Intf;
}

// Pred may be a bool data member or a getter; Read's result converts to bool.
template <auto Pred>
bool StoredThunk(const TObject* o) {
  return Read<Pred>(o);
}

// V is the field's pointer type, so dynamic_cast<V> gives nullptr for an object of another class,
// and the field is cleared rather than left pointing at a mismatched object.
template <auto F>
void AssignFieldThunk(TObject* instance, TObject* value) {
  using V = typename Member<decltype(F)>::Value;
  using C = typename Member<decltype(F)>::Class;
  static_cast<C*>(instance)->*F = value ? dynamic_cast<V>(value) : nullptr;
}
template <auto F>
TObject* ReadFieldThunk(const TObject* instance) {
  using C = typename Member<decltype(F)>::Class;
  return static_cast<const C*>(instance)->*F;
}

// Completes a class record: all properties with their name indexes and the
// case-insensitive property index.
void FinishClassRec(TClassRec& rec);

}  // namespace classbuilder

// Refines the property just added.
class TPropRef {
 public:
  // Holds a reference to the TPropInfo that Prop just added, so the chained calls in the pattern
  // above edit that property in place.
  explicit TPropRef(TPropInfo& p) : P(p) {}
  template <class V>
  TPropRef& Default(V value) {
    // Stored as an ordinal through ToOrd, so enum and set defaults use the same encoding as the
    // Ord accessors.
    P.Default = classbuilder::ToOrd<V>(value);
    return *this;
  }
  TPropRef& NoDefaultValue() {
    P.Default = NoDefault;
    return *this;
  }
  TPropRef& Stored(bool value) {
    // Clearing StoredProc makes the constant decide; StoredBy leaves StoredConst as it was.
    P.StoredConst = value;
    P.StoredProc = nullptr;
    return *this;
  }
  template <auto Pred>
  TPropRef& StoredBy() {
    P.StoredProc = &classbuilder::StoredThunk<Pred>;
    return *this;
  }
  TPropRef& Index(Integer i) {
    P.Index = i;
    return *this;
  }

 private:
  TPropInfo& P;
};

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassRec& rec) : FRec(rec) {}

  // A published property; Setter nullptr makes it read-only.
  template <auto Get, auto Set = nullptr>
  TPropRef Prop(const char* name, PPTypeInfo type) {
    // The property gets its name, type record, declaring record and getter. It gets a setter only
    // when Set was supplied, since the default nullptr has type nullptr_t.
    TPropInfo& p = FRec.OwnProps.emplace_back();
    p.Name = name;
    p.PropTypeRef = type;
    p.Declarer = &FRec;
    classbuilder::SetGetter<Get>(p);
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) classbuilder::SetSetter<Set>(p);
    return TPropRef(p);
  }

  // A published method, callable through events of the matching signature.
  template <auto Fn>
  void Method(const char* name, PPTypeInfo methodType = nullptr) {
    // The invoker and signature both come from TMethodInvoker for Fn. methodType may stay nullptr.
    TMethodEntry& m = FRec.OwnMethods.emplace_back();
    m.Name = name;
    m.Invoker = TMethodInvoker<Fn>::Erased();
    m.Signature = TMethodInvoker<Fn>::Signature();
    m.MethodTypeRef = methodType;
    m.Declarer = &FRec;
  }

  // A published component field, assigned by the reader by name.
  template <auto F>
  void Field(const char* name) {
    using V = typename classbuilder::Member<decltype(F)>::Value;
    // FieldClass is the class of the field's pointee, and the Read and Assign thunks let
    // TComponent::ChangeName clear or set the field by name.
    TFieldEntry& f = FRec.OwnFields.emplace_back();
    f.Name = name;
    f.FieldClass = std::remove_pointer_t<V>::StaticClass();
    f.Assign = &classbuilder::AssignFieldThunk<F>;
    f.Read = &classbuilder::ReadFieldThunk<F>;
  }

  TClassRec& Rec() { return FRec; }

 private:
  TClassRec& FRec;
};

// Builds the record for T in a fixed order: parent, type info, factory, then described members,
// then FinishClassRec. Calling the parent's StaticClass first makes sure the parent's record
// exists before this one refers to it.
template <class T>
const TClassRec* NewClassRec(const char* name, void (*describe)(TClassBuilder<T>&)) {
  auto* rec = new TClassRec;  // class records live as long as the process
  rec->ClassName = name;
  rec->Parent = T::inherited::StaticClass();
  rec->TypeInfo.Kind = tkClass;
  rec->TypeInfo.Name = name;
  rec->TypeInfo.ClassType = rec;
  // Only one factory is set, chosen by constructor shape: a component taking an owner, a
  // collection item taking its collection, or a default-constructible object. An abstract class
  // gets none.
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
      rec->NewComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    else if constexpr (std::is_base_of_v<TCollectionItem, T> &&
                       std::is_constructible_v<T, TCollection*>)
      rec->NewItem = [](TCollection* c) -> TCollectionItem* { return new T(c); };
    else if constexpr (std::is_default_constructible_v<T>)
      rec->NewObject = []() -> TObject* { return new T(); };
  }
  // describe adds the members through the builder, and FinishClassRec runs only after that so its
  // indexes cover every property added.
  TClassBuilder<T> b(*rec);
  describe(b);
  classbuilder::FinishClassRec(*rec);
  return rec;
}

// Defines the class record of Name; the block that follows describes its
// published members through `b`.
#define IMPLEMENT_CLASS(Name)                                                       \
  TClass Name::StaticClass() {                                                      \
    static const TClassRec* const rec = NewClassRec<Name>(#Name, &Name::DescribeClass); \
    return rec;                                                                     \
  }                                                                                 \
  void Name::DescribeClass([[maybe_unused]] TClassBuilder<Name>& b)
