/*
 * Maps interface type records to the tests recorded by DEFINE_INTERFACE_TYPEINFO, and answers
 * whether an object passes the test of a type, falling back to a plain IInterface check.
 */
#include "platform/rtl/InterfaceTypes.h"

#include <map>
#include <mutex>

#include "platform/rtl/Object.h"

namespace {

struct TInterfaceTests {
  std::mutex Lock;
  std::map<PTypeInfo, TImplementsTest> Tests;
};

TInterfaceTests& Tests() {
  static TInterfaceTests tests;
  return tests;
}

}  // namespace

void RegisterInterfaceTest(PTypeInfo interfaceType, TImplementsTest test) {
  TInterfaceTests& t = Tests();
  std::lock_guard<std::mutex> guard(t.Lock);
  t.Tests[interfaceType] = test;
}

bool ObjectImplements(const TObject* object, PTypeInfo interfaceType) {
  if (!object) return false;
  // The test is copied out under the lock and called after the lock is released, so a test never
  // runs while the table is held.
  TImplementsTest test = nullptr;
  {
    TInterfaceTests& t = Tests();
    std::lock_guard<std::mutex> guard(t.Lock);
    auto found = t.Tests.find(interfaceType);
    if (found != t.Tests.end()) test = found->second;
  }
  if (test) return test(object);
  return dynamic_cast<const IInterface*>(object) != nullptr;
}
