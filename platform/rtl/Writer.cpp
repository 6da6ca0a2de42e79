/*
 * Writes a component tree into the binary component stream, leaving out what matches defaults or
 * an ancestor. WriteRootComponent and WriteDescendent set the roots, write the signature and hand
 * the root to WriteComponent. WriteComponent picks the matching ancestor and calls the component's
 * WriteState, which comes back to WriteData. WriteData writes the header, runs WriteProperties,
 * then recurses through GetChildren into WriteComponent for each child. FAncestor, FRoot and
 * FPropPath are shared state that each level changes and TValueRestorer puts back on exit, so
 * nested writes never leak their context into the caller.
 */
#include "platform/rtl/Writer.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConsts.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/ValueRestorer.h"
#include "platform/rtl/Variants.h"

namespace {

// Scales to four decimal places and rounds half away from zero before truncation: 2.71828 gives
// 27182.8 + 0.5, truncated to 27183.
Currency ToCurrency(Extended v) {
  Currency c;
  c.Scaled = static_cast<Int64>(v * 10000 + (v < 0 ? -0.5L : 0.5L));
  return c;
}

}  // namespace

TWriter::TWriter(TStream& stream, Integer bufSize) : TBinaryWriter(stream, bufSize) {}

TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // A failed final flush has already been reported by the write that needed it.
  }
}

void TWriter::WriteRootComponent(TComponent* root) {
  WriteDescendent(root, nullptr);
}

// SetRoot sets both FRoot and FLookupRoot, so references and handler names resolve against the
// root being written. FAncestor starts as the ancestor root so the root itself is compared with
// it. The final FlushBuffer pushes buffered bytes to the stream before returning.
void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  SetRoot(root);
  FWrittenRoot = root;
  FAncestorRoot = ancestor;
  FAncestor = ancestor;
  WriteSignature();
  WriteComponent(root);
  FlushBuffer();
}

void TWriter::WriteComponent(TComponent* component) {
  // Restores FAncestor on any exit, including a throw, so a child's ancestor never becomes its
  // parent's.
  TValueRestorer<TPersistent*> ancestorRestorer(FAncestor);
  // Non-root components find their ancestor by name in the ancestor root, and get none if it has
  // no component of that name. The root keeps FAncestor as set by WriteDescendent.
  if (FAncestorRoot && component != FRoot)
    FAncestor = FAncestorRoot->FindComponent(component->Name());
  else if (component != FRoot)
    FAncestor = nullptr;
  // csWriting is set only while WriteState runs and is cleared on both the normal and the
  // exception path.
  component->IncludeState(csWriting);
  try {
    component->WriteState(*this);
  } catch (...) {
    component->ExcludeState(csWriting);
    throw;
  }
  component->ExcludeState(csWriting);
}

// The first list end closes the property list, and the second closes the children list.
void TWriter::WriteData(TComponent* instance) {
  TFilerFlags flags = 0;
  if (FAncestor) flags |= ffInherited;
  if (instance->ComponentState().Contains(csInline)) flags |= ffInline;
  WritePrefix(flags, 0);
  // The root may be written under the overriding class and object names from SetRootClassName and
  // SetRootObjectName. Every other instance uses its own.
  bool namedRoot = instance == FWrittenRoot && !FRootClassName.empty();
  WriteStr(namedRoot ? FRootClassName : instance->ClassName());
  bool renamedRoot = instance == FWrittenRoot && !FRootObjectName.empty();
  WriteStr(renamedRoot ? FRootObjectName : instance->Name());
  WriteProperties(instance);
  WriteListEnd();
  if (!FIgnoreChildren) {
    TValueRestorer<TComponent*> rootRestorer(FRoot);
    // An inline child (an embedded frame) names its own children.
    if (instance != FRoot && instance->ComponentState().Contains(csInline)) FRoot = instance;
    // FRoot is passed so the instance reports only children owned by that root, as
    // TCustomActionList::GetChildren does.
    instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
  }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (PPropInfo p : GetPropInfos(instance->ClassType())) {
    // Read-only properties are still written when they hold an object, because the object's own
    // contents can be stored even without a setter.
    if (!p->HasGetter || !IsStoredProp(instance, p)) continue;
    if (!p->HasSetter && p->Kind() != tkClass) continue;
    WriteProperty(instance, p);
  }
  // DefineProperties lets the instance add custom data through DefineProperty and
  // DefineBinaryProperty below.
  instance->DefineProperties(this);
}

bool TWriter::SameAsAncestor(TPersistent* instance, PPropInfo prop) const {
  // Only an ancestor of the same class can match. Method properties compare code only, and any
  // kind outside the listed cases never matches, so it is always written when an ancestor is set.
  if (!FAncestor || FAncestor->ClassType() != instance->ClassType()) return false;
  switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64:
      return GetOrdProp(instance, prop) == GetOrdProp(FAncestor, prop);
    case tkFloat:
      return GetFloatProp(instance, prop) == GetFloatProp(FAncestor, prop);
    case tkString:
    case tkLString:
    case tkWString:
      return GetWideStrProp(instance, prop) == GetWideStrProp(FAncestor, prop);
    case tkMethod:
      return GetMethodProp(instance, prop).Code == GetMethodProp(FAncestor, prop).Code;
    default:
      return false;
  }
}

void TWriter::WriteProperty(TPersistent* instance, PPropInfo prop) {
  if (prop->Kind() == tkClass) return WriteObjectProp(instance, prop);
  // Against an ancestor, equality with the ancestor replaces the default test, so a value equal to
  // the default but different from the ancestor is still written.
  if (FAncestor ? SameAsAncestor(instance, prop) : IsDefaultPropertyValue(instance, prop)) return;
  PTypeInfo type = prop->PropType();
  switch (type->Kind) {
    case tkInteger:
    case tkInt64: {
      Int64 v = GetOrdProp(instance, prop);
      WritePropName(prop->Name);
      String ident;
      TIntToIdent map = FindIntToIdent(type);
      // An integer type with an identifier map is written as the identifier when the map knows the
      // value, and as a number otherwise.
      if (map && map(v, ident))
        WriteIdent(ident);
      else if (type->Kind == tkInt64)
        WriteInt64(v);
      else
        WriteInteger(static_cast<Integer>(v));
      break;
    }
    case tkChar:
    case tkWChar: {
      WritePropName(prop->Name);
      // A character is written as a one-character UTF-8 string.
      WriteString(UTF16ToUTF8(WideString(1, static_cast<char16_t>(GetOrdProp(instance, prop)))));
      break;
    }
    case tkEnumeration: {
      Int64 v = GetOrdProp(instance, prop);
      WritePropName(prop->Name);
      // Boolean enumerations use the Boolean value form, and other enumerations use the element's
      // name.
      if (type->BaseType() == TypeInfo_Boolean())
        WriteBoolean(v != 0);
      else
        WriteIdent(GetEnumName(type, v));
      break;
    }
    case tkSet:
      WritePropName(prop->Name);
      WriteSetValue(type, GetOrdProp(instance, prop));
      break;
    case tkFloat: {
      Extended v = GetFloatProp(instance, prop);
      WritePropName(prop->Name);
      // Date and time properties are written as plain extended values, as the
      // platform's form files hold them.
      if (type->FloatType == ftSingle)
        WriteSingle(static_cast<float>(v));
      else if (type->FloatType == ftCurr)
        WriteCurrency(ToCurrency(v));
      else
        WriteFloat(v);
      break;
    }
    case tkString:
    case tkLString:
      WritePropName(prop->Name);
      WriteString(GetStrProp(instance, prop));
      break;
    case tkWString:
      WritePropName(prop->Name);
      WriteWideString(GetWideStrProp(instance, prop));
      break;
    case tkMethod: {
      TMethod m = GetMethodProp(instance, prop);
      // Handler names come from the lookup root's method table. A handler code with no name there
      // is silently dropped.
      TComponent* lookup = FLookupRoot ? FLookupRoot : FRoot;
      String name = lookup ? lookup->MethodName(m.Code) : String();
      if (name.empty()) break;  // a code no handler table names cannot be written
      WritePropName(prop->Name);
      WriteIdent(name);
      break;
    }
    case tkVariant:
      WritePropName(prop->Name);
      WriteVariant(GetVariantProp(instance, prop));
      break;
    case tkInterface: {
      // Only interfaces implemented by a component with a reference name can be written.
      auto* component = dynamic_cast<TComponent*>(GetInterfaceProp(instance, prop));
      String name = component ? ComponentReferenceName(component) : String();
      if (name.empty()) break;
      WritePropName(prop->Name);
      WriteIdent(name);
      break;
    }
    default:
      break;
  }
}

void TWriter::WritePropName(const String& name) {
  WriteStr(FPropPath + name);
}

// Example names: "Button1" when the lookup root owns it, "Owner" for the lookup root itself,
// "Form2.Button1" when another named owner owns it, and "Button1.Owner" when it has a name but its
// owner has none. An empty result tells callers to write nothing.
String TWriter::ComponentReferenceName(TComponent* component) const {
  TComponent* lookup = FLookupRoot ? FLookupRoot : FRoot;
  if (component->Owner() == lookup) return component->Name();
  if (component == lookup) return "Owner";
  if (component->Owner() && !component->Owner()->Name().empty() && !component->Name().empty())
    return component->Owner()->Name() + "." + component->Name();
  if (!component->Name().empty()) return component->Name() + ".Owner";
  return {};
}

// There are three paths: a plain component becomes a name reference, a collection is written
// whole, and any other persistent object writes its properties under a dotted prefix.
// Subcomponents take the collection or nested path instead of a reference.
void TWriter::WriteObjectProp(TPersistent* instance, PPropInfo prop) {
  TObject* value = GetObjectProp(instance, prop);
  if (!value) return;
  auto* component = dynamic_cast<TComponent*>(value);
  if (component && !component->ComponentStyle().Contains(csSubComponent)) {
    if (!prop->HasSetter) return;
    String name = ComponentReferenceName(component);
    if (name.empty()) return;
    WritePropName(prop->Name);
    WriteIdent(name);
    return;
  }
  if (auto* collection = dynamic_cast<TCollection*>(value)) {
    // A stored collection is written even when empty ("<>"), unless it
    // equals the ancestor's.
    TPersistent* ancestor = FAncestor && FAncestor->ClassType() == instance->ClassType()
                                ? dynamic_cast<TPersistent*>(GetObjectProp(FAncestor, prop))
                                : nullptr;
    if (auto* ancestorCollection = dynamic_cast<TCollection*>(ancestor))
      if (CollectionsEqual(collection, ancestorCollection)) return;
    WritePropName(prop->Name);
    WriteCollection(collection);
    return;
  }
  auto* nested = dynamic_cast<TPersistent*>(value);
  if (!nested) return;
  // Nested persistent objects write their properties as dotted names.
  TValueRestorer<String> pathRestorer(FPropPath);
  TValueRestorer<TPersistent*> ancestorRestorer(FAncestor);
  // The nested object's ancestor is the same property's object on the outer ancestor, or none.
  // Paths stack, so "Font." followed by a nested "Style" object gives "Font.Style.".
  TPersistent* outer = FAncestor;
  FAncestor = nullptr;
  if (outer && outer->ClassType() == instance->ClassType())
    FAncestor = dynamic_cast<TPersistent*>(GetObjectProp(outer, prop));
  FPropPath += prop->Name + ".";
  WriteProperties(nested);
}

// The collection is written with a separate writer into memory, sharing this writer's roots so
// references encode identically. The inner scope destroys that writer, which flushes it before the
// bytes are read.
String TWriter::CollectionBytes(TCollection* collection) const {
  TMemoryStream stream;
  {
    TWriter writer(stream, 1024);
    writer.FRoot = FRoot;
    writer.FLookupRoot = FLookupRoot;
    writer.WriteCollection(collection);
  }
  return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

bool TWriter::CollectionsEqual(TCollection* a, TCollection* b) const {
  if (a->Count() != b->Count()) return false;
  // Different counts are unequal without serializing anything, and two empty collections are
  // equal.
  return a->Count() == 0 || CollectionBytes(a) == CollectionBytes(b);
}

void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  {
    // Items are written in full against their defaults with no prefix. The restorers bring back
    // the outer path and ancestor before the closing list end.
    TValueRestorer<String> pathRestorer(FPropPath);
    TValueRestorer<TPersistent*> ancestorRestorer(FAncestor);
    FPropPath.clear();
    FAncestor = nullptr;
    for (Integer i = 0; i < collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(collection->Items(i));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

void TWriter::WriteSetValue(PTypeInfo setType, Int64 value) {
  WriteValue(vaSet);
  PTypeInfo elem = setType->CompType();
  // Each set bit writes its element's name, offset by the element type's MinValue. For example,
  // bit 2 with MinValue 1 names element 3. Without an element type, the bit number is written
  // instead. The empty string that follows ends the set.
  for (int bit = 0; bit < 64; ++bit)
    if (static_cast<UInt64>(value) & (UInt64(1) << bit))
      WriteStr(elem ? GetEnumName(elem, bit + elem->MinValue) : std::to_string(bit));
  WriteStr(String());
}

void TWriter::WriteVariant(const TVariant& value) {
  switch (VarType(value)) {
    case varEmpty:
      WriteValue(vaNil);
      break;
    case varNull:
      WriteValue(vaNull);
      break;
    case varBoolean:
      WriteBoolean(value.AsBoolean());
      break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      WriteInteger(static_cast<Integer>(value.AsInt64()));
      break;
    // LongWord goes through Int64 because its range exceeds Integer. Any variant type not listed
    // is written as a float.
    case varLongWord:
    case varInt64:
      WriteInt64(value.AsInt64());
      break;
    case varSingle:
      WriteSingle(static_cast<float>(value.AsDouble()));
      break;
    case varCurrency:
      WriteCurrency(ToCurrency(value.AsDouble()));
      break;
    case varDate:
      WriteDate(value.AsDouble());
      break;
    case varOleStr:
      WriteWideString(value.AsWideString());
      break;
    case varString:
      WriteString(value.AsString());
      break;
    default:
      WriteFloat(value.AsDouble());
      break;
  }
}

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
  // The reader procedure is ignored. A property without data or without a writer writes no name at
  // all.
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  // The data is collected into memory first, so its size is known before WriteBinary writes it.
  TMemoryStream data;
  writeData(data);
  WritePropName(name);
  WriteBinary(data.Memory(), static_cast<Integer>(data.Size()));
}

void WriteComponentToStream(TStream& stream, TComponent* root) {
  TWriter writer(stream, 4096);
  writer.WriteRootComponent(root);
}
