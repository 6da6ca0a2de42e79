// Reading forms from files and streams into live components, writing them
// back, and copying a component by streaming it out and in. Designed
// components never hold live event handlers: their bindings are kept as text
// lines ("OnCreate=FormCreate", "Button1.OnClick=Button1Click") and turned
// into event values only for the duration of a write.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Reader.h"

class TStream;
class TStrings;

// What a form file said about itself beyond its components, kept so that
// saving writes it back as it was: the root's class and name as declared
// ("object Form1: TForm1"; the root is read into a class of the program's
// own), and whether its text beyond ASCII was stored in single ANSI bytes
// (older platform versions) rather than as character codes.
struct TFormFileStyle {
  String RootClassName;
  String RootName;
  // The name the root was given instead of RootName because a live form
  // had that name already (empty: none); it stands for RootName in files.
  String ReadAsName;
  bool AnsiText = false;
  // The root's name to write: RootName while the root keeps the name it
  // was read with; empty: its own.
  String NameFor(const TComponent* root) const;
  // The class name to write for root: the declared one, following a
  // renamed root when it was "T" + the root's name; empty: root's own.
  String ClassNameFor(const TComponent* root) const;
};

// The reader used for forms: it reads an object into an existing component
// of the root when the root owns one of that name and class (merging, frame
// content), and, while an event list is being collected, turns handler
// names into placeholder codes (their 1-based position in MethodNames).
class TMyReader : public TReader {
 public:
  TMyReader(TStream& stream, Integer bufSize);
  ~TMyReader() override;

  void ReadPrefix(TFilerFlags& flags, Integer& childPos) override;
  // The class and name the stream's root object declared.
  const String& RootClassName() const { return FRootClassName; }
  const String& RootObjectName() const { return FRootObjectName; }
  // Starts collecting handler names (the find-method handler).
  void CollectMethodNames();
  TStrings* MethodNames() const { return FMethodNames.get(); }

 protected:
  TComponent* FindAncestorComponent(const String& name, TClass componentClass) override;

 private:
  TComponent* FExistingComponent = nullptr;
  std::unique_ptr<TStrings> FMethodNames;
  String FRootClassName, FRootObjectName;
};

using TFormReadError = TReader::TReaderError;
using TFormCreateComponent = TReader::TCreateComponentEvent;

// Reads a form stream (text, or binary with the resource header) into root.
// With an event list, the list is cleared and receives the bindings of the
// events read; no live event keeps a placeholder afterwards, also when the
// read fails. With a style, it receives what the file said of itself.
void ReadFormFromStream(TStream& stream, TComponent* root, TStrings* eventList,
                        const TFormCreateComponent& createComponent, const TFormReadError& onError,
                        TFormFileStyle* style = nullptr);
// The same from a file opened for reading with writing by others denied.
void ReadFormFromFile(const String& fileName, TComponent* root, TStrings* eventList,
                      const TFormCreateComponent& createComponent, const TFormReadError& onError,
                      TFormFileStyle* style = nullptr);

// Writes root and everything it owns, as text or as binary with the resource
// header. The bindings of eventList are put in place for the write only.
// With a style, the root's class name and the text style are the file's.
void WriteFormToStream(TStream& stream, TComponent* root, bool asText, TStrings* eventList,
                       const TFormFileStyle* style = nullptr);

// Writes root into fileName through TSaveFile: a failed write never
// destroys an existing file.
void WriteFormToFile(const String& fileName, TComponent* root, bool asText, TStrings* eventList,
                     const TFormFileStyle* style = nullptr);
// Writes a file through TSaveFile (a temporary file in the same folder,
// renamed over the target only when write succeeded).
void WriteFileThroughTemporary(const String& fileName, const std::function<void(TStream&)>& write);

// Streams source out (binary, no header, no events) and reads the result into
// targetRoot; objects that match components of the target update them.
void ReloadComponentFromCopy(TComponent* targetRoot, TComponent* source);

// Placeholder codes of method values (1 .. 999999).
bool IsPlaceholderMethod(const TMethod& method);
