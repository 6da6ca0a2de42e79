// Typed event members. An event holds a method value (TMethod): the code is
// the record of a published method, whose invoker calls the member with
// exactly the event's argument types; placeholder codes are never called.
#pragma once

#include <utility>

#include "platform/rtl/Object.h"

class TEventBase {
 public:
  const TMethod& Method() const { return FMethod; }
  void SetMethod(const TMethod& m) { FMethod = m; }
  void Clear() { FMethod = {}; }
  bool Assigned() const { return FMethod.Code != nullptr; }
  explicit operator bool() const { return Assigned(); }

 protected:
  // The published-method record behind the code, or null for empty and
  // placeholder values.
  const TMethodEntry* Entry() const {
    if (!FMethod.Code || IsPlaceholderCode(FMethod.Code)) return nullptr;
    return static_cast<const TMethodEntry*>(FMethod.Code);
  }
  TMethod FMethod;
};

template <class... Args>
class TEvent : public TEventBase {
 public:
  using Invoker = void (*)(TObject*, Args...);
  static const void* Signature() {
    static const char tag = 0;
    return &tag;
  }
  // True when calling would reach a handler of the right signature.
  bool IsCallable() const {
    const TMethodEntry* e = Entry();
    return e && e->Signature == Signature() && e->Invoker;
  }
  void operator()(Args... args) const {
    if (!IsCallable()) return;
    auto call = reinterpret_cast<Invoker>(Entry()->Invoker);
    call(static_cast<TObject*>(FMethod.Data), std::forward<Args>(args)...);
  }
};

using TNotifyEvent = TEvent<TObject*>;

// Builds the invoker record for a member function; used by the class
// builder for published methods and by MakeMethod for unpublished ones.
template <auto Fn>
struct TMethodInvoker;

template <class C, class... A, void (C::*Fn)(A...)>
struct TMethodInvoker<Fn> {
  static void Call(TObject* self, A... args) { (static_cast<C*>(self)->*Fn)(std::forward<A>(args)...); }
  static const void* Signature() { return TEvent<A...>::Signature(); }
  static void (*Erased())() { return reinterpret_cast<void (*)()>(&Call); }
};

// A method value that calls obj->Fn; for wiring handlers in code.
template <auto Fn>
TMethod MakeMethod(TObject* obj) {
  static const TMethodEntry entry{"", TMethodInvoker<Fn>::Erased(), TMethodInvoker<Fn>::Signature(),
                                  nullptr, nullptr};
  return TMethod{const_cast<TMethodEntry*>(&entry), obj};
}
