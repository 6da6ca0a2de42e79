// TReader: reads components from the binary component stream into live
// objects, with the platform's hooks (errors with a "handled" flag,
// component creation, method and class lookup, naming, object prefix and
// ancestor lookup) and fix-ups of component references after loading.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Component.h"

class TCollection;

// Object prefix flags.
enum : std::uint8_t { ffInherited = kPrefixInherited, ffChildPos = kPrefixChildPos, ffInline = kPrefixInline };
using TFilerFlags = std::uint8_t;

class TReader : public TFiler, public TBinaryReader {
 public:
  using TReaderError = std::function<void(TReader& reader, const String& message, bool& handled)>;
  using TCreateComponentEvent =
      std::function<void(TReader& reader, TClass componentClass, TComponent*& component)>;
  using TFindMethodEvent =
      std::function<void(TReader& reader, const String& methodName, void*& address, bool& error)>;
  using TSetNameEvent = std::function<void(TReader& reader, TComponent* component, String& name)>;
  using TFindComponentClassEvent =
      std::function<void(TReader& reader, const String& className, TClass& componentClass)>;
  using TReadComponentsProc = std::function<void(TComponent* component)>;

  TReader(TStream& stream, Integer bufSize);
  ~TReader() override;

  // Reads a whole stream ("TPF0" and one object) into root; with root
  // nullptr the root is created from its class name.
  TComponent* ReadRootComponent(TComponent* root);
  // Reads one object below the current owner and parent (component may be
  // an existing component to read into).
  TComponent* ReadComponent(TComponent* component);
  // Reads a sequence of streams, each "TPF0" and one object, up to an end
  // marker, as owned by owner and parented by parent (clipboard blocks).
  void ReadComponents(TComponent* owner, TComponent* parent, const TReadComponentsProc& proc);
  // Reads the properties and children of one object (called by ReadState).
  void ReadData(TComponent* instance);
  // Reads one property assignment into instance (dotted names walk nested objects).
  void ReadProperty(TPersistent* instance);
  void ReadCollection(TCollection* collection);

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* v) { FOwner = v; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* v) { FParent = v; }
  void SetRoot(TComponent* root) {
    FRoot = root;
    FLookupRoot = root;
  }
  // The property being read (for error messages and hooks).
  const String& PropName() const { return FPropName; }
  // The name of the object whose header was read last.
  const String& ObjectName() const { return FObjectName; }

  TReaderError OnError;
  TCreateComponentEvent OnCreateComponent;
  TFindMethodEvent OnFindMethod;
  TSetNameEvent OnSetName;
  TFindComponentClassEvent OnFindComponentClass;

  // Reads the optional prefix of an object.
  void ReadPrefix(TFilerFlags& flags, Integer& childPos) override;

 protected:
  // The component of an inherited object (ffInherited), or nullptr.
  virtual TComponent* FindAncestorComponent(const String& name, TClass componentClass);
  // The method code for a handler name, or nullptr.
  virtual void* FindMethod(TComponent* root, const String& methodName);
  virtual TClass FindComponentClass(const String& className);
  virtual void SetName(TComponent* component, String& name);
  // Offers an error to OnError; true when it was handled.
  virtual bool Error(const String& message);

 private:
  struct Fixup {
    TPersistent* Instance;
    PPropInfo Prop;
    String Name;
  };
  void ReadPropValue(TPersistent* instance, PPropInfo prop);
  void ReadOrdinal(TPersistent* instance, PPropInfo prop);
  void ReadObjectValue(TPersistent* instance, PPropInfo prop);
  void ReadMethodValue(TPersistent* instance, PPropInfo prop);
  Int64 ReadSetValue(PTypeInfo setType);
  TVariant ReadVariant();
  bool ReadDefinedProperty(TPersistent* instance);
  void SkipComponentBody();
  void FixupReferences();
  void CallLoaded();
  TComponent* ResolveReference(const String& name) const;
  String UniqueRootName(TComponent* root, const String& name) const;
  String InstancePath(TPersistent* instance) const;

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  String FPropName;
  String FObjectName;
  bool FCanHandleExceptions = true;
  // Set while DefineProperties runs for one property name.
  bool FDefinedPropertyFound = false;
  std::vector<Fixup> FFixups;
  std::vector<TComponent*> FLoaded;
};

// Reading whole roots and sequences from any stream position.
TComponent* ReadComponentFromStream(TStream& stream, TComponent* root);
