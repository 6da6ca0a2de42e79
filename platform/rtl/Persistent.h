// TPersistent: objects that can be assigned to each other and streamed, and
// TFiler, the common base of the component reader and writer as seen by
// DefineProperties.
#pragma once

#include <functional>

#include "platform/rtl/Object.h"

class TReader;
class TWriter;
class TStream;
class TComponent;

// What DefineProperties talks to: the reader or the writer of the moment.
class TFiler {
 public:
  using TReaderProc = std::function<void(TReader&)>;
  using TWriterProc = std::function<void(TWriter&)>;
  using TStreamProc = std::function<void(TStream&)>;

  virtual ~TFiler() = default;
  // A property that is not published, read and written by the procedures;
  // the writer writes it only when HasData is true.
  virtual void DefineProperty(const String& name, const TReaderProc& readData,
                              const TWriterProc& writeData, bool hasData) = 0;
  // The same for binary data (the procedures see the bytes as a stream).
  virtual void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;

  TComponent* Root() const { return FRoot; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  // The ancestor being compared against while writing (nullptr when none).
  TPersistent* Ancestor() const { return FAncestor; }
  bool IgnoreChildren() const { return FIgnoreChildren; }
  void SetIgnoreChildren(bool v) { FIgnoreChildren = v; }

 protected:
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
  bool FIgnoreChildren = false;
};

class TPersistent : public TObject {
  DECLARE_CLASS(TPersistent, TObject)
 public:
  // Copies Source into this object; when this class does not know Source,
  // Source->AssignTo(this) is asked; failing both: EConvertError
  // "Cannot assign a <Source class> to a <this class>".
  virtual void Assign(TPersistent* source);
  // Dotted path of the object for the inspector and error messages.
  virtual String GetNamePath() const;
  // The object that owns this one for name paths (a collection's owner ...).
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Declares the unpublished properties that the reader and writer stream.
  virtual void DefineProperties(TFiler* filer) {}

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

// A persistent object that exists on its own and is created by class name
// (the reader's class lookup for non-component classes).
using TPersistentClass = TClass;
