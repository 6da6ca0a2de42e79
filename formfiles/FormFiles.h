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

// The reader used for forms: it reads an object into an existing component
// of the root when the root owns one of that name and class (merging, frame
// content), and, while an event list is being collected, turns handler
// names into placeholder codes (their 1-based position in MethodNames).
class TMyReader : public TReader {
 public:
  TMyReader(TStream& stream, Integer bufSize);
  ~TMyReader() override;

  void ReadPrefix(TFilerFlags& flags, Integer& childPos) override;
  // Starts collecting handler names (the find-method handler).
  void CollectMethodNames();
  TStrings* MethodNames() const { return FMethodNames.get(); }

 protected:
  TComponent* FindAncestorComponent(const String& name, TClass componentClass) override;

 private:
  TComponent* FExistingComponent = nullptr;
  std::unique_ptr<TStrings> FMethodNames;
};

using TFormReadError = TReader::TReaderError;
using TFormCreateComponent = TReader::TCreateComponentEvent;

// Reads a form stream (text, or binary with the resource header) into root.
// With an event list, the list is cleared and receives the bindings of the
// events read; no live event keeps a placeholder afterwards, also when the
// read fails.
void ReadFormFromStream(TStream& stream, TComponent* root, TStrings* eventList,
                        const TFormCreateComponent& createComponent, const TFormReadError& onError);
// The same from a file opened for reading with writing by others denied.
void ReadFormFromFile(const String& fileName, TComponent* root, TStrings* eventList,
                      const TFormCreateComponent& createComponent, const TFormReadError& onError);

// Writes root and everything it owns, as text or as binary with the resource
// header. The bindings of eventList are put in place for the write only.
void WriteFormToStream(TStream& stream, TComponent* root, bool asText, TStrings* eventList);

// Writes root into fileName through TSaveFile: a failed write never
// destroys an existing file.
void WriteFormToFile(const String& fileName, TComponent* root, bool asText, TStrings* eventList);

// Streams source out (binary, no header, no events) and reads the result into
// targetRoot; objects that match components of the target update them.
void ReloadComponentFromCopy(TComponent* targetRoot, TComponent* source);

// Placeholder codes of method values (1 .. 999999).
bool IsPlaceholderMethod(const TMethod& method);
