// korvex-dfm check: reads form files into live components of the classes the
// program registers and reports every reader error.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormClasses.h"
#include "tools/korvex-dfm/FormFiles.h"

namespace {

// The root kinds a form file may hold, most common first.
constexpr const char* kRootKinds[] = {"TForm", "TFrame", "TDataModule"};

bool IsRootKind(TClass cls) {
  for (const char* kind : kRootKinds)
    if (TClass root = GetClass(kind); root && cls->InheritsFrom(root)) return true;
  return false;
}

// The classes a root may be read into: its own when it is a registered form,
// frame or data module; otherwise each root kind in turn (a file does not say
// which kind its own class descends from), and TComponent without the UI.
std::vector<TClass> RootClassesFor(const String& streamClassName) {
  TClass own = GetClass(streamClassName);
  if (own && own->NewComponent && IsRootKind(own)) return {own};
  std::vector<TClass> candidates;
  for (const char* kind : kRootKinds)
    if (TClass cls = GetClass(kind); cls && cls->NewComponent) candidates.push_back(cls);
  if (candidates.empty()) candidates.push_back(TComponent::StaticClass());
  return candidates;
}

String RootClassName(TMemoryStream& stream) {
  String name;
  {
    TBinaryReader peek(stream, 256);
    peek.ReadSignature();
    std::uint8_t flags = 0;
    Integer childPos = 0;
    peek.ReadPrefix(flags, childPos);
    name = peek.ReadStr();
  }
  stream.SetPosition(0);
  return name;
}

class TCheckCommand : public TCommand {
 public:
  const char* Name() const override { return "check"; }
  const char* Summary() const override { return "read form files into live components, report errors"; }
  void PrintUsage(std::FILE* out) const override {
    std::fprintf(out,
                 "Usage: korvex-dfm check FILE...\n\n"
                 "Reads each form file (text or binary) into live components of every\n"
                 "class this program registers and prints each reader error as\n"
                 "FILE: OBJECT.PROPERTY: message. Event handler names are accepted as\n"
                 "bindings, as the designer does. Exit status 0 only when every file\n"
                 "reads without an error.\n");
  }

  int Run(const std::vector<std::string>& args) override {
    if (args.empty()) {
      PrintUsage(stderr);
      return kExitUsage;
    }
    RegisterFormClasses();
    int result = kExitOk;
    for (const std::string& file : args)
      if (!CheckFile(file)) result = kExitFailed;
    return result;
  }

 private:
  // Reads the stream into a new root of the class; the reader errors, one line each.
  static std::vector<String> ReadErrors(TMemoryStream& stream, TClass rootClass) {
    std::vector<String> errors;
    stream.SetPosition(0);
    try {
      std::unique_ptr<TComponent> root(rootClass->NewComponent(nullptr));
      TReader reader(stream, 4096);
      reader.OnError = [&](TReader& r, const String& message, bool& handled) {
        // Property errors name their object already; object errors get its name.
        bool named = message.rfind("Error reading ", 0) == 0;
        errors.push_back(named ? message : "Error reading " + r.ObjectName() + ": " + message);
        handled = true;
      };
      // As the designer's Open does, handler names are bindings to keep, not
      // methods to find: any name is accepted.
      reader.OnFindMethod = [](TReader&, const String&, void*& address, bool& error) {
        address = PlaceholderCode(1);
        error = false;
      };
      reader.ReadRootComponent(root.get());
    } catch (const Exception& e) {
      errors.push_back(e.Message());
    }
    return errors;
  }

  // Reports the errors of the root kind that reads the file best.
  static bool CheckFile(const std::string& file) {
    std::vector<String> errors;
    try {
      TMemoryStream stream;
      LoadFormAsBinary(file, stream);
      stream.SetPosition(0);
      bool first = true;
      for (TClass rootClass : RootClassesFor(RootClassName(stream))) {
        std::vector<String> attempt = ReadErrors(stream, rootClass);
        if (first || attempt.size() < errors.size()) errors = std::move(attempt);
        first = false;
        if (errors.empty()) break;
      }
    } catch (const TFormFileError& e) {
      errors.push_back(e.Message);
    } catch (const Exception& e) {
      errors.push_back(e.Message());
    }
    for (const String& message : errors) std::fprintf(stdout, "%s: %s\n", file.c_str(), message.c_str());
    return errors.empty();
  }
};

const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TCheckCommand>();
});

}  // namespace
