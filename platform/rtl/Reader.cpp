/*
 * Turns a binary component stream into live components: ReadRootComponent and ReadComponents set
 * the root, owner and parent, ReadComponent reads each object header and creates or finds the
 * component, and ReadData reads one object's properties with ReadProperty and then its children
 * with ReadComponent. Object and interface references are not set while reading; they are queued
 * in FFixups and resolved by name in FixupReferences once the tree is read. Components being
 * loaded collect in FLoaded, and CallLoaded clears csReading and calls Loaded on each, also after
 * a failure. EReadErrorOffered marks errors already offered to OnError so enclosing levels rethrow
 * them unchanged.
 */
#include "platform/rtl/Reader.h"

#include <algorithm>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConsts.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/ValueRestorer.h"
#include "platform/rtl/Variants.h"

namespace {

// Marks an error that has already been offered to the error callback, so
// that enclosing objects pass it on instead of offering it again.
class EReadErrorOffered : public EReadError {
 public:
  using EReadError::EReadError;
};

[[noreturn]] void PropertyDoesNotExist(const String& name) {
  throw EReadError("Property " + name + " does not exist");
}

}  // namespace

TReader::TReader(TStream& stream, Integer bufSize) : TBinaryReader(stream, bufSize) {}

TReader::~TReader() = default;

// ---- Hooks ----------------------------------------------------------------

void TReader::ReadPrefix(TFilerFlags& flags, Integer& childPos) {
  TBinaryReader::ReadPrefix(flags, childPos);
}

TComponent* TReader::FindAncestorComponent(const String& name, TClass) {
  // Inherited objects live in the owner being read into.
  TComponent* owner = FOwner ? FOwner : FRoot;
  // FOwner is preferred over FRoot; with neither set no ancestor is found.
  return owner ? owner->FindComponent(name) : nullptr;
}

void* TReader::FindMethod(TComponent* root, const String& methodName) {
  void* address = root ? root->MethodAddress(methodName) : nullptr;
  bool error = address == nullptr;
  // The callback may replace the address and clear error, so an unknown name can pass and return
  // nullptr.
  if (OnFindMethod) OnFindMethod(*this, methodName, address, error);
  if (error) throw EReadError("Method '" + methodName + "' not found");
  return address;
}

TClass TReader::FindComponentClass(const String& className) {
  TClass cls = nullptr;
  // A published field of the root names its class exactly.
  if (FRoot)
    if (const TFieldEntry* f = FRoot->ClassType()->FindField(className))
      if (AsciiSameText(f->FieldClass->ClassName, className)) cls = f->FieldClass;
  if (!cls) cls = GetClass(className);
  // The callback may override the class found or supply one when the lookups failed.
  if (OnFindComponentClass) OnFindComponentClass(*this, className, cls);
  if (!cls) throw EClassNotFound("Class " + className + " not found");
  // A class qualifies with a NewComponent factory or by inheriting TComponent.
  if (!cls->NewComponent && !cls->InheritsFrom(TComponent::StaticClass()))
    throw EReadError("Invalid class type " + className);
  return cls;
}

void TReader::SetName(TComponent* component, String& name) {
  if (OnSetName) OnSetName(*this, component, name);
  // The name may have been changed by OnSetName, since it is passed by reference.
  component->SetName(name);
}

bool TReader::Error(const String& message) {
  bool handled = false;
  // handled starts false, so without OnError every error counts as unhandled.
  if (OnError) OnError(*this, message, handled);
  return handled;
}

// ---- Roots and objects ----------------------------------------------------

String TReader::UniqueRootName(TComponent* root, const String& name) const {
  // Only another global component makes a name taken; the root itself does not.
  auto taken = [root](const String& candidate) {
    TComponent* other = FindGlobalComponent(candidate);
    return other && other != root;
  };
  // An empty name is returned unchanged.
  if (name.empty() || !taken(name)) return name;
  // Suffixes are tried from 1 upward: if Form1 and Form1_1 belong to other components, the result
  // is Form1_2.
  for (int i = 1;; ++i) {
    String candidate = name + "_" + std::to_string(i);
    if (!taken(candidate)) return candidate;
  }
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  ReadSignature();
  TFilerFlags flags = 0;
  Integer childPos = 0;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  bool created = false;
  // Without a root, the root is created from its class name with no owner.
  if (!root) {
    TClass cls = FindClass(className);
    if (!cls->NewComponent) throw EReadError("Invalid class type " + className);
    root = cls->NewComponent(nullptr);
    created = true;
  }
  try {
    SetRoot(root);
    FOwner = root;
    FParent = root->GetChildParent();
    root->IncludeState(csLoading);
    root->IncludeState(csReading);
    // A designing root keeps its own name; otherwise a clash with another global component is
    // renamed away.
    if (!root->IsDesigning()) root->SetName(UniqueRootName(root, name));
    FLoaded.push_back(root);
    root->ReadState(*this);
    root->ExcludeState(csReading);
    // References are resolved before Loaded runs, so Loaded sees them set.
    FixupReferences();
    CallLoaded();
  } catch (...) {
    // Pending references are dropped so none is applied on a later fix-up pass.
    FFixups.clear();
    if (created) {
      // A root created here is taken out of FLoaded before it is deleted, so Loaded still runs for
      // the other components but never for it.
      FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), root), FLoaded.end());
      CallLoaded();
      delete root;
    } else {
      CallLoaded();
    }
    throw;
  }
  return root;
}

TComponent* TReader::ReadComponent(TComponent* component) {
  TFilerFlags flags = 0;
  Integer childPos = 0;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  FObjectName = name;

  // Marks for undoing what this object adds to FFixups and FLoaded.
  std::size_t fixupMark = FFixups.size();
  std::size_t loadedMark = FLoaded.size();
  TComponent* result = component;
  bool created = false;
  try {
    if (!result) {
      // An inherited object is looked up in the owner instead of created, and its name is not set
      // again.
      if (flags & ffInherited) {
        result = FindAncestorComponent(name, nullptr);
        if (!result) throw EReadError("Ancestor for '" + name + "' not found");
      } else {
        TClass cls = FindComponentClass(className);
        // OnCreateComponent may supply the component; the class factory runs only if it leaves
        // result null.
        if (OnCreateComponent) OnCreateComponent(*this, cls, result);
        if (!result) {
          if (!cls->NewComponent) throw EReadError("Invalid class type " + className);
          result = cls->NewComponent(FOwner);
          created = true;
        }
        if (flags & ffInline) result->SetInline(true);
      }
    }
    result->IncludeState(csLoading);
    result->IncludeState(csReading);
    if (!(flags & ffInherited)) {
      String newName = name;
      SetName(result, newName);
    }
    // A component read into twice is listed once, so Loaded is called once.
    if (std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end())
      FLoaded.push_back(result);
  } catch (EReadErrorOffered&) {
    throw;
  } catch (Exception& e) {
    String message = e.Message();
    // Only a component created here is deleted; an existing or inherited one stays.
    if (created) {
      FLoaded.resize(loadedMark);
      delete result;
    }
    // When the callback handles it, the object's body is skipped to keep the stream aligned, and
    // nullptr tells ReadComponents to skip it.
    if (!FCanHandleExceptions || !Error(message)) throw EReadErrorOffered(message);
    SkipComponentBody();
    return nullptr;
  }

  try {
    // The child position applies only when the prefix carries it and there is a parent.
    if ((flags & ffChildPos) && FParent) FParent->SetChildOrder(result, childPos);
    result->ReadState(*this);
    result->ExcludeState(csReading);
  } catch (...) {
    // The body failed after the callback declined: the component stays, its
    // pending references go.
    FFixups.resize(std::min(FFixups.size(), fixupMark));
    result->ExcludeState(csReading);
    throw;
  }
  return result;
}

void TReader::ReadComponents(TComponent* owner, TComponent* parent,
                             const TReadComponentsProc& proc) {
  SetRoot(owner);
  FOwner = owner;
  FParent = parent;
  try {
    while (!EndOfList()) {
      // Each object in the sequence carries its own signature.
      ReadSignature();
      TComponent* c = ReadComponent(nullptr);
      // Skipped objects (nullptr) are not passed to proc.
      if (c && proc) proc(c);
    }
    ReadListEnd();
    FixupReferences();
  } catch (...) {
    FFixups.clear();
    CallLoaded();
    throw;
  }
  CallLoaded();
}

void TReader::ReadData(TComponent* instance) {
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
  // The restorers put back the outer owner and parent on exit, also on an exception, so siblings
  // read later keep them.
  TValueRestorer<TComponent*> ownerRestorer(FOwner), parentRestorer(FParent);
  FParent = instance->GetChildParent();
  FOwner = instance->GetChildOwner();
  // Children without a child owner fall back to the root.
  if (!FOwner) FOwner = FRoot;
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();
}

// Mirrors ReadData without creating anything: a list of name and value pairs, then nested objects,
// each with prefix, class name, name and body.
void TReader::SkipComponentBody() {
  while (!EndOfList()) {
    ReadStr();  // property name
    SkipValue();
  }
  ReadListEnd();
  while (!EndOfList()) {
    TFilerFlags flags = 0;
    Integer childPos = 0;
    // The base ReadPrefix is called directly, so an override does not run for skipped objects.
    TBinaryReader::ReadPrefix(flags, childPos);
    ReadStr();
    ReadStr();
    SkipComponentBody();
  }
  ReadListEnd();
}

void TReader::CallLoaded() {
  std::vector<TComponent*> loaded;
  // The swap empties FLoaded before any Loaded runs, so the loop iterates a local list that
  // FLoaded changes cannot affect.
  loaded.swap(FLoaded);
  for (TComponent* c : loaded) {
    c->ExcludeState(csReading);
    c->Loaded();
  }
}

// ---- Properties -----------------------------------------------------------

String TReader::InstancePath(TPersistent* instance) const {
  // Components are named by Name, other objects by GetNamePath.
  if (auto* c = dynamic_cast<TComponent*>(instance)) return c->Name();
  return instance->GetNamePath();
}

void TReader::ReadProperty(TPersistent* instance) {
  String path = ReadStr();
  // Kept so a failed value can be skipped from its start.
  auto valueStart = Position();
  TPersistent* target = instance;
  try {
    // Walk the dotted path through nested persistent objects.
    std::size_t start = 0;
    for (;;) {
      std::size_t dot = path.find('.', start);
      // For "Font.Size" the first pass yields "Font", which must be an object property, and the
      // loop ends on "Size".
      FPropName = path.substr(start, dot == String::npos ? String::npos : dot - start);
      if (dot == String::npos) break;
      PPropInfo p = GetPropInfo(target, FPropName);
      if (!p || p->Kind() != tkClass) PropertyDoesNotExist(FPropName);
      auto* next = dynamic_cast<TPersistent*>(GetObjectProp(target, p));
      if (!next) PropertyDoesNotExist(FPropName);
      target = next;
      start = dot + 1;
    }
    // Published properties come first; only otherwise are the DefineProperties ones asked.
    if (PPropInfo p = GetPropInfo(target, FPropName)) {
      ReadPropValue(target, p);
    } else if (!ReadDefinedProperty(target)) {
      PropertyDoesNotExist(FPropName);
    }
  } catch (EReadErrorOffered&) {
    throw;
  } catch (Exception& e) {
    // For example "Error reading Button1.Caption: ..." with the failing message appended.
    String message = "Error reading " + InstancePath(instance) + "." + path + ": " + e.Message();
    if (!FCanHandleExceptions || !Error(message)) throw EReadErrorOffered(message);
    // Skip the faulty value and go on with the next property.
    SetPosition(valueStart);
    SkipValue();
  }
}

bool TReader::ReadDefinedProperty(TPersistent* instance) {
  FDefinedPropertyFound = false;
  instance->DefineProperties(this);
  return FDefinedPropertyFound;
}

void TReader::DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc&,
                             bool) {
  // Only the first definition matching FPropName (ASCII case ignored) and having a reader
  // procedure is read.
  if (FDefinedPropertyFound || !readData || !AsciiSameText(name, FPropName)) return;
  FDefinedPropertyFound = true;
  readData(*this);
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
  if (FDefinedPropertyFound || !readData || !AsciiSameText(name, FPropName)) return;
  FDefinedPropertyFound = true;
  // The bytes are copied into a memory stream rewound to 0, so the procedure reads them from the
  // start.
  std::vector<Byte> bytes = ReadBinary();
  TMemoryStream data;
  if (!bytes.empty()) data.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  data.SetPosition(0);
  readData(data);
}

void TReader::ReadPropValue(TPersistent* instance, PPropInfo prop) {
  // Object properties without a setter pass here so collections can be read into the existing
  // object; references to them are rejected later.
  if (!prop->HasSetter && prop->Kind() != tkClass) throw EReadError("Property " + prop->Name + " is read-only");
  switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64:
      ReadOrdinal(instance, prop);
      break;
    case tkFloat:
      SetFloatProp(instance, prop, ReadFloat());
      break;
    case tkString:
    case tkLString:
      SetStrProp(instance, prop, ReadString());
      break;
    case tkWString:
      SetWideStrProp(instance, prop, ReadWideString());
      break;
    case tkVariant:
      SetVariantProp(instance, prop, ReadVariant());
      break;
    case tkClass:
      ReadObjectValue(instance, prop);
      break;
    case tkMethod:
      ReadMethodValue(instance, prop);
      break;
    case tkInterface: {
      // nil clears the interface at once; a name is queued and set after loading.
      if (NextValue() == vaNil) {
        ReadValue();
        SetInterfaceProp(instance, prop, nullptr);
      } else {
        FFixups.push_back({instance, prop, ReadIdent()});
      }
      break;
    }
    default:
      throw EReadError("Invalid property value");
  }
}

void TReader::ReadOrdinal(TPersistent* instance, PPropInfo prop) {
  PTypeInfo type = prop->PropType();
  switch (type->Kind) {
    case tkEnumeration: {
      Integer v;
      // Boolean enumerations are stored as False/True values, others as identifier names.
      if (NextValue() == vaFalse || NextValue() == vaTrue) {
        v = ReadBoolean() ? 1 : 0;
      } else {
        v = GetEnumValue(type, ReadIdent());
        // A negative value means the name is not an element of the type.
        if (v < 0) throw EReadError("Invalid property value");
      }
      SetOrdProp(instance, prop, v);
      break;
    }
    case tkSet:
      SetOrdProp(instance, prop, ReadSetValue(type));
      break;
    case tkChar:
    case tkWChar: {
      // A character comes as an integer or a one-character wide string; "AB" is rejected.
      if (NextValue() >= vaInt8 && NextValue() <= vaInt32) {
        SetOrdProp(instance, prop, ReadInteger());
      } else {
        WideString s = ReadWideString();
        if (s.size() != 1) throw EReadError("Invalid property value");
        SetOrdProp(instance, prop, s[0]);
      }
      break;
    }
    default: {
      Int64 v;
      if (NextValue() == vaIdent) {
        String ident = ReadIdent();
        // Integer identifiers need a registered mapping for the type that knows the name.
        TIdentToInt map = FindIdentToInt(type);
        if (!map || !map(ident, v)) throw EReadError("Invalid property value");
      } else {
        v = ReadInt64();
      }
      SetOrdProp(instance, prop, v);
      break;
    }
  }
}

Int64 TReader::ReadSetValue(PTypeInfo setType) {
  // A set is a list of element names ended by an empty name.
  if (ReadValue() != vaSet) throw EReadError("Invalid property value");
  PTypeInfo elem = setType->CompType();
  UInt64 result = 0;
  for (;;) {
    String name = ReadStr();
    if (name.empty()) break;
    Integer v = elem ? GetEnumValue(elem, name) : -1;
    if (v < 0 || v - (elem ? elem->MinValue : 0) >= 64) throw EReadError("Invalid property value");
    // The bit is the element's offset from MinValue: with MinValue 0, elements 0 and 3 give 9;
    // offsets of 64 or more are rejected above.
    result |= UInt64(1) << (v - elem->MinValue);
  }
  return static_cast<Int64>(result);
}

void TReader::ReadObjectValue(TPersistent* instance, PPropInfo prop) {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      SetObjectProp(instance, prop, nullptr);
      break;
    case vaCollection: {
      // A collection is read into the object the getter returns, not replaced.
      auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, prop));
      if (!collection) throw EReadError("Invalid property value");
      ReadCollection(collection);
      break;
    }
    default:
      if (!prop->HasSetter) throw EReadError("Property " + prop->Name + " is read-only");
      // Component references are queued by name and set in FixupReferences.
      FFixups.push_back({instance, prop, ReadIdent()});
      break;
  }
}

void TReader::ReadMethodValue(TPersistent* instance, PPropInfo prop) {
  if (NextValue() == vaNil) {
    ReadValue();
    SetMethodProp(instance, prop, TMethod{});
    return;
  }
  String name = ReadIdent();
  TMethod m;
  m.Code = FindMethod(FRoot, name);
  // Handlers are looked up on the root, which is also the method's data pointer.
  m.Data = FRoot;
  // The property is left as it is when OnFindMethod accepted a missing method.
  if (!m.Code) return;
  // A handler of another signature would be called with the wrong arguments.
  if (!IsPlaceholderCode(m.Code) && !OnFindMethod) {
    auto* entry = static_cast<const TMethodEntry*>(m.Code);
    if (entry->MethodTypeRef && !MethodTypesCompatible(entry->MethodTypeRef(), prop->PropType()))
      throw EReadError("Invalid property value");
  }
  SetMethodProp(instance, prop, m);
}

void TReader::ReadCollection(TCollection* collection) {
  if (ReadValue() != vaCollection) throw EReadError("Invalid property value");
  collection->BeginUpdate();
  try {
    // An empty item list keeps the existing items; any item replaces them all.
    if (!EndOfList()) collection->Clear();
    while (!EndOfList()) {
      TValueType t = NextValue();
      // An optional integer before an item is read and dropped.
      if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadInteger();
      TCollectionItem* item = collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    // EndUpdate pairs with BeginUpdate on both the failure and the normal path.
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
}

TVariant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return TVariant();
    case vaNull:
      ReadValue();
      return TVariant::Null();
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return TVariant(static_cast<Integer>(ReadInteger()));
    case vaInt64:
      return TVariant(ReadInt64());
    case vaExtended:
    case vaDouble:
      return TVariant(static_cast<double>(ReadFloat()));
    case vaSingle:
      return TVariant(static_cast<float>(ReadSingle()));
    case vaCurrency:
      return TVariant::FromCurrency(ReadCurrency());
    case vaDate:
      return TVariant::FromDate(ReadDate());
    case vaString:
    case vaLString:
    case vaUTF8String:
      return TVariant(ReadString());
    case vaWString:
      return TVariant::FromOleStr(ReadWideString());
    case vaFalse:
    case vaTrue:
      return TVariant(ReadBoolean());
    default:
      throw EReadError("Invalid property value");
  }
}

// ---- References -----------------------------------------------------------

TComponent* TReader::ResolveReference(const String& name) const {
  // "Name", "Owner", "Root.Name" or "OtherRoot.Name" through the global lookup.
  std::size_t dot = name.find('.');
  String first = name.substr(0, dot);
  TComponent* c = nullptr;
  if (FLookupRoot) {
    // "Owner" or the lookup root's own name mean the lookup root, but a component of the lookup
    // root named first takes precedence; failing all, the global lookup is tried.
    if (AsciiSameText(first, "Owner"))
      c = FLookupRoot;
    else if (AsciiSameText(first, FLookupRoot->Name()))
      c = FLookupRoot;
    c = FLookupRoot->FindComponent(first) ? FLookupRoot->FindComponent(first) : c;
  }
  if (!c) c = FindGlobalComponent(first);
  while (c && dot != String::npos) {
    std::size_t next = name.find('.', dot + 1);
    String part = name.substr(dot + 1, next == String::npos ? String::npos : next - dot - 1);
    // Each further part steps to the owner or to a named child; a missing part ends with nullptr.
    c = AsciiSameText(part, "Owner") ? c->Owner() : c->FindComponent(part);
    dot = next;
  }
  return c;
}

void TReader::FixupReferences() {
  std::vector<Fixup> fixups;
  // The swap empties FFixups, so the list is processed once.
  fixups.swap(FFixups);
  for (const Fixup& f : fixups) {
    TComponent* target = ResolveReference(f.Name);
    if (!target) continue;  // left nil: the referenced root is not loaded
    try {
      if (f.Prop->Kind() == tkInterface) {
        // A target that does not implement IInterface leaves the property unset.
        auto* intf = dynamic_cast<IInterface*>(target);
        if (intf) SetInterfaceProp(f.Instance, f.Prop, intf);
      } else {
        SetObjectProp(f.Instance, f.Prop, target);
      }
    } catch (Exception& e) {
      String message = "Error reading " + InstancePath(f.Instance) + "." + f.Prop->Name + ": " +
                       e.Message();
      // These errors are offered whatever FCanHandleExceptions says.
      if (!Error(message)) throw EReadError(message);
    }
  }
}

TComponent* ReadComponentFromStream(TStream& stream, TComponent* root) {
  TReader reader(stream, 4096);
  return reader.ReadRootComponent(root);
}
