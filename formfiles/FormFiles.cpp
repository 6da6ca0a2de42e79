/*
 * Reads form streams into live components and writes them back. Text and binary forms are
 * converted through a memory stream. On a read, TMyReader replaces each handler name with a
 * placeholder code, which is its 1-based position in a name list. Afterwards the codes are taken
 * out of the events and become text lines, and placeholders in nested objects are cleared. On a
 * write, TEventBindingScope reverses this for the length of the write only: it installs a method
 * table on the root's class that maps codes back to names, sets events to those codes, and then
 * restores both. TFormFileStyle carries the root's declared class, its name and the text style
 * from a read to a later write.
 */
#include "formfiles/FormFiles.h"

#include <unordered_set>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Writer.h"

namespace {

constexpr Integer kReaderBufferSize = 4096;

}  // namespace

bool IsPlaceholderMethod(const TMethod& method) {
  return IsPlaceholderCode(method.Code);
}

String TFormFileStyle::NameFor(const TComponent* root) const {
  // Suppose a file declares Form1 but the root was named Form1_1. While the root is still Form1_1,
  // Form1 is written. After any other rename the result is empty, so the root's own name is
  // written.
  return root && !ReadAsName.empty() && root->Name() == ReadAsName ? RootName : String();
}

String TFormFileStyle::ClassNameFor(const TComponent* root) const {
  if (RootClassName.empty() || !root) return {};
  String name = NameFor(root);
  if (name.empty()) name = root->Name();
  // Take TForm1 declared with RootName Form1. If the root is renamed MainForm, "TMainForm" is
  // written. A root still read as Form1_1 maps back to Form1 and keeps TForm1.
  if (name != RootName && AsciiSameText(RootClassName, "T" + RootName)) return "T" + name;
  return RootClassName;
}

// ---- TMyReader ------------------------------------------------------------

TMyReader::TMyReader(TStream& stream, Integer bufSize) : TReader(stream, bufSize) {}

TMyReader::~TMyReader() = default;

void TMyReader::ReadPrefix(TFilerFlags& flags, Integer& childPos) {
  TReader::ReadPrefix(flags, childPos);
  // Cleared for every object, so a match found for an earlier object never reaches
  // FindAncestorComponent for this one.
  FExistingComponent = nullptr;
  // Look ahead at the class and object names without consuming them.
  Int64 mark = Position();
  // The next two strings are the class name and the object name. The position is rewound
  // afterwards so the base reader still reads them.
  String className = ReadStr();
  String objectName = ReadStr();
  SetPosition(mark);
  // No root yet means this prefix belongs to the stream's first object.
  if (!Root()) {  // the root itself
    FRootClassName = className;
    FRootObjectName = objectName;
    return;
  }
  TComponent* existing = Root()->FindComponent(objectName);
  // The object matches only when both the name and the class agree, ignoring case. It is then
  // marked inherited and read into the existing component. A name match with a different class is
  // read as a new component.
  if (existing && AsciiSameText(existing->ClassName(), className)) {
    FExistingComponent = existing;
    flags |= ffInherited;
  }
}

TComponent* TMyReader::FindAncestorComponent(const String& name, TClass componentClass) {
  if (FExistingComponent) return FExistingComponent;
  return TReader::FindAncestorComponent(name, componentClass);
}

void TMyReader::CollectMethodNames() {
  FMethodNames = std::make_unique<TStringList>();
  // A name seen before reuses its index. For example, the first "Button1Click" is stored at index
  // 0 and gets code 1, and every later reference gets 1 too. Setting error to false keeps unknown
  // handlers from failing the read.
  OnFindMethod = [this](TReader&, const String& name, void*& address, bool& error) {
    Integer index = -1;
    for (Integer i = 0; i < FMethodNames->Count(); ++i)
      if (FMethodNames->Strings(i) == name) {
        index = i;
        break;
      }
    if (index < 0) index = FMethodNames->Add(name);
    address = PlaceholderCode(static_cast<std::uintptr_t>(index) + 1);
    error = false;
  };
}

// ---- Event bindings after a read ----------------------------------------

namespace {

// Empties placeholder events of one object and reports each binding.
void TakeBindings(TPersistent* object, const TStrings* methodNames,
                  const std::function<void(PPropInfo, const String&)>& bind) {
  for (PPropInfo p : GetPropInfos(object->ClassType())) {
    // Only method properties that can be both read and written are handled. A placeholder is
    // emptied before it is reported, so the event ends empty even when there is no bind.
    if (p->Kind() != tkMethod || !p->HasGetter || !p->HasSetter) continue;
    TMethod m = GetMethodProp(object, p);
    if (!IsPlaceholderMethod(m)) continue;
    SetMethodProp(object, p, TMethod{});
    // Code 3 gives index 2, the third collected name. An index beyond the list is emptied without
    // being reported.
    auto index = static_cast<Integer>(reinterpret_cast<std::uintptr_t>(m.Code)) - 1;
    if (bind && methodNames && index < methodNames->Count()) bind(p, methodNames->Strings(index));
  }
}

// Empties placeholders everywhere below object: nested persistent objects,
// collection items and the components it owns. Their bindings cannot be
// expressed as lines of the root, so they are dropped.
void ClearNestedPlaceholders(TPersistent* object, std::unordered_set<TPersistent*>& seen) {
  // The seen set stops cycles and repeated visits, because insert fails for an object that was
  // already handled.
  if (!object || !seen.insert(object).second) return;
  TakeBindings(object, nullptr, nullptr);
  for (PPropInfo p : GetPropInfos(object->ClassType())) {
    if (p->Kind() != tkClass || !p->HasGetter) continue;
    auto* value = dynamic_cast<TPersistent*>(GetObjectProp(object, p));
    auto* component = dynamic_cast<TComponent*>(value);
    // References to other components are not ours to scan.
    if (!value || (component && !component->ComponentStyle().Contains(csSubComponent))) continue;
    // The items of a collection are visited first, and then the collection object itself.
    if (auto* collection = dynamic_cast<TCollection*>(value))
      for (Integer i = 0; i < collection->Count(); ++i)
        ClearNestedPlaceholders(collection->Items(i), seen);
    ClearNestedPlaceholders(value, seen);
  }
  if (auto* component = dynamic_cast<TComponent*>(object))
    for (TComponent* owned : component->ComponentList()) ClearNestedPlaceholders(owned, seen);
}

// The root's events first, then each owned component's in ownership order.
void CollectBindings(TComponent* root, const TStrings* methodNames, TStrings& eventList) {
  TakeBindings(root, methodNames,
               [&](PPropInfo p, const String& handler) { eventList.Add(p->Name + "=" + handler); });
  for (TComponent* c : root->ComponentList())
    TakeBindings(c, methodNames, [&](PPropInfo p, const String& handler) {
      eventList.Add(c->Name() + "." + p->Name + "=" + handler);
    });
  std::unordered_set<TPersistent*> seen;
  // This runs after the root's and its owned components' bindings were taken, so it only empties
  // events deeper down and reports none of them.
  ClearNestedPlaceholders(root, seen);
}

}  // namespace

// ---- Reading --------------------------------------------------------------

void ReadFormFromStream(TStream& stream, TComponent* root, TStrings* eventList,
                        const TFormCreateComponent& createComponent, const TFormReadError& onError,
                        TFormFileStyle* style) {
  TMemoryStream converted;
  TStream* source = &stream;
  // Text is first converted to binary in memory, so the reader always sees binary. A binary stream
  // has its resource header skipped in place.
  switch (TestStreamFormat(stream)) {
    case sofUnknown:
      throw EReadError("Unsupported resource format");
    case sofBinary:
      ReadResourceHeader(stream);
      break;
    case sofText:
      ObjectTextToBinary(stream, converted);
      converted.SetPosition(0);
      source = &converted;
      break;
  }
  TMyReader reader(*source, kReaderBufferSize);
  if (createComponent) reader.OnCreateComponent = createComponent;
  if (onError) reader.OnError = onError;
  if (eventList) {
    eventList->Clear();
    reader.CollectMethodNames();
  }
  // finish runs after a successful read and before a failed read's exception is rethrown. In both
  // cases no event keeps a placeholder, and the style reflects what was read.
  auto finish = [&] {
    if (eventList) CollectBindings(root, reader.MethodNames(), *eventList);
    if (style) {
      style->RootClassName = reader.RootClassName();
      style->RootName = reader.RootObjectName();
      // If the file says Form1 and the root is named Form1_1, ReadAsName becomes Form1_1. When the
      // names are equal, it stays empty.
      style->ReadAsName = root->Name() != style->RootName ? root->Name() : String();
      // Only a text file shows its style: a binary one's single-byte
      // strings are written as text in codes, as the platform converts them.
      style->AnsiText = source == &converted && reader.MetAnsiText();
    }
  };
  try {
    reader.ReadRootComponent(root);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void ReadFormFromFile(const String& fileName, TComponent* root, TStrings* eventList,
                      const TFormCreateComponent& createComponent, const TFormReadError& onError,
                      TFormFileStyle* style) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  ReadFormFromStream(file, root, eventList, createComponent, onError, style);
}

// ---- Writing --------------------------------------------------------------

namespace {

// Puts the bindings of an event list in place on construction and takes
// them away again on destruction: a method table whose entry k names the
// handler of line k, installed on the root's class, and events with code k.
class TEventBindingScope {
 public:
  TEventBindingScope(TComponent* root, const TStrings& eventList) : FRoot(root) {
    BuildTable(eventList);
    FSavedTable = root->ClassType()->MethodTable;
    // The class points into FTable for as long as the scope lives, which is why the table is fully
    // built first.
    root->ClassType()->MethodTable = FTable.data();
    try {
      AssignEvents(eventList);
    } catch (...) {
      Restore();
      throw;
    }
  }
  ~TEventBindingScope() { Restore(); }
  TEventBindingScope(const TEventBindingScope&) = delete;
  TEventBindingScope& operator=(const TEventBindingScope&) = delete;

 private:
  void BuildTable(const TStrings& lines) {
    auto put16 = [this](std::uint16_t v) {
      FTable.push_back(static_cast<std::uint8_t>(v));
      FTable.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Layout: a 16-bit entry count, then for each line a 16-bit entry size, a 4-byte code, a
    // length byte and the name, all low byte first.
    put16(static_cast<std::uint16_t>(lines.Count()));
    for (Integer k = 0; k < lines.Count(); ++k) {
      // Names are capped at 255 so their length fits in one byte. The entry size is the name
      // length plus 7 (2 size bytes, 4 code bytes and 1 length byte), so "Button1Click" gives 12 +
      // 7 = 19.
      String handler = lines.ValueFromIndex(k).substr(0, 255);
      put16(static_cast<std::uint16_t>(handler.size() + 7));
      // Code k + 1 is the same placeholder that AssignEvents gives line k.
      auto code = static_cast<std::uint32_t>(k + 1);
      for (int b = 0; b < 4; ++b) FTable.push_back(static_cast<std::uint8_t>(code >> (8 * b)));
      FTable.push_back(static_cast<std::uint8_t>(handler.size()));
      FTable.insert(FTable.end(), handler.begin(), handler.end());
    }
  }

  void AssignEvents(const TStrings& lines) {
    for (Integer k = 0; k < lines.Count(); ++k) {
      String name = lines.Names(k);
      std::size_t dot = name.find('.');
      TComponent* target = FRoot;
      String propName = name;
      // "Button1.OnClick" targets Button1's OnClick. Only the first dot splits the name, and a
      // line without a dot targets the root.
      if (dot != String::npos) {
        target = FRoot->FindComponent(name.substr(0, dot));
        propName = name.substr(dot + 1);
      }
      // Lines naming a missing component, or a property that is not a settable method, are
      // skipped.
      if (!target) continue;
      PPropInfo p = GetPropInfo(target, propName);
      if (!p || p->Kind() != tkMethod || !p->HasSetter) continue;
      // The event's data is the root, whose class carries the installed table during the write.
      SetMethodProp(target, p, TMethod{PlaceholderCode(static_cast<std::uintptr_t>(k) + 1), FRoot});
      FAssigned.emplace_back(target, p);
    }
  }

  void Restore() {
    // Makes Restore run only once, whichever path calls it first.
    if (FRestored) return;
    FRestored = true;
    FRoot->ClassType()->MethodTable = FSavedTable;
    // Each assigned event is emptied rather than given back an earlier value.
    for (auto& [target, prop] : FAssigned) SetMethodProp(target, prop, TMethod{});
  }

  TComponent* FRoot;
  std::vector<std::uint8_t> FTable;
  const std::uint8_t* FSavedTable = nullptr;
  std::vector<std::pair<TComponent*, PPropInfo>> FAssigned;
  bool FRestored = false;
};

void WriteComponentStream(TStream& stream, TComponent* root, TStrings* eventList,
                          const TFormFileStyle* style) {
  // Declared before the writer, so the writer is destroyed first while the bindings are still in
  // place.
  std::unique_ptr<TEventBindingScope> bindings;
  if (eventList && eventList->Count() > 0)
    bindings = std::make_unique<TEventBindingScope>(root, *eventList);
  TWriter writer(stream, kReaderBufferSize);
  if (style) {
    writer.SetRootClassName(style->ClassNameFor(root));
    writer.SetRootObjectName(style->NameFor(root));
    writer.SetAnsiText(style->AnsiText);
  }
  writer.WriteRootComponent(root);
}

}  // namespace

void WriteFormToStream(TStream& stream, TComponent* root, bool asText, TStrings* eventList,
                       const TFormFileStyle* style) {
  if (asText) {
    TMemoryStream binary;
    // Text output is written as binary into memory and then converted. The style applies to both
    // forms.
    WriteComponentStream(binary, root, eventList, style);
    binary.SetPosition(0);
    ObjectBinaryToText(binary, stream);
    return;
  }
  String className = style ? style->ClassNameFor(root) : String();
  // The header gets the style's class name, or the root's own name when that is empty. The
  // returned position lets FixupResourceHeader complete the header after the body is written.
  Int64 fixup = WriteResourceHeader(stream, className.empty() ? root->ClassName() : className);
  WriteComponentStream(stream, root, eventList, style);
  FixupResourceHeader(stream, fixup);
}

void WriteFormToFile(const String& fileName, TComponent* root, bool asText, TStrings* eventList,
                     const TFormFileStyle* style) {
  WriteFileThroughTemporary(fileName, [&](TStream& file) {
    WriteFormToStream(file, root, asText, eventList, style);
  });
}

void WriteFileThroughTemporary(const String& fileName, const std::function<void(TStream&)>& write) {
  // Commit is reached only when write returns, so an exception skips it.
  TSaveFile file(fileName);
  write(file);
  file.Commit();
}

// ---- Copying --------------------------------------------------------------

void ReloadComponentFromCopy(TComponent* targetRoot, TComponent* source) {
  TMemoryStream copy;
  {
    // The writer's own scope ends before the stream is rewound, so its output is complete before
    // reading starts.
    TWriter writer(copy, kReaderBufferSize);
    writer.WriteRootComponent(source);
  }
  copy.SetPosition(0);
  // TMyReader is used so that objects matching the target's components by name and class update
  // those components.
  TMyReader reader(copy, kReaderBufferSize);
  reader.ReadRootComponent(targetRoot);
}
