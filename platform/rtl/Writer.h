// TWriter: writes a root and everything it owns in the binary component
// stream. Properties that are not stored or hold their default (or, when
// writing against an ancestor, the ancestor's value) are left out; events
// are written by the handler names of the lookup root's method table.
#pragma once

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Component.h"

class TCollection;

class TWriter : public TFiler, public TBinaryWriter {
 public:
  TWriter(TStream& stream, Integer bufSize);
  ~TWriter() override;

  // "TPF0" and the root with everything it owns.
  void WriteRootComponent(TComponent* root);
  // The same, leaving out what equals the ancestor root (nullptr: none).
  void WriteDescendent(TComponent* root, TComponent* ancestor);
  // One object: prefix, class, name, properties, children.
  void WriteComponent(TComponent* component);
  // Properties and children of one object (called by WriteState).
  void WriteData(TComponent* instance);
  void WriteProperties(TPersistent* instance);
  void WriteCollection(TCollection* collection);

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

  void SetRoot(TComponent* root) {
    FRoot = root;
    FLookupRoot = root;
  }
  // The class name written for the root instead of its own (empty: its
  // own): a designed form keeps the class its file declared ("TForm1").
  void SetRootClassName(const String& name) { FRootClassName = name; }
  // The name written for the root instead of its own (empty: its own).
  void SetRootObjectName(const String& name) { FRootObjectName = name; }

 private:
  void WriteProperty(TPersistent* instance, PPropInfo prop);
  void WritePropName(const String& name);
  void WriteObjectProp(TPersistent* instance, PPropInfo prop);
  void WriteSetValue(PTypeInfo setType, Int64 value);
  void WriteVariant(const TVariant& value);
  String ComponentReferenceName(TComponent* component) const;
  bool SameAsAncestor(TPersistent* instance, PPropInfo prop) const;
  // Two collections write the same items (the test against an ancestor's).
  bool CollectionsEqual(TCollection* a, TCollection* b) const;
  String CollectionBytes(TCollection* collection) const;

  // Dotted prefix of nested persistent properties ("Font.").
  String FPropPath;
  TComponent* FAncestorRoot = nullptr;
  TComponent* FWrittenRoot = nullptr;
  String FRootClassName, FRootObjectName;
};

// Writes root to the stream as "TPF0" and one object.
void WriteComponentToStream(TStream& stream, TComponent* root);
