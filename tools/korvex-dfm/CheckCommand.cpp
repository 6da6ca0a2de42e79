// korvex-dfm check: reads form files into live components of the classes the
// program registers and reports every reader error.
#include <cstdio>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormClasses.h"
#include "tools/korvex-dfm/FormFiles.h"

namespace {

// The class a root is read into: its own when registered, else the most
// general registered form class, as the designer's Open does.
TClass RootClassFor(const String& streamClassName) {
  TClass cls = GetClass(streamClassName);
  if (cls && cls->NewComponent) return cls;
  for (const char* fallback : {"TForm", "TComponent"}) {
    cls = GetClass(fallback);
    if (cls && cls->NewComponent) return cls;
  }
  return TComponent::StaticClass();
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
  static bool CheckFile(const std::string& file) {
    int errors = 0;
    auto report = [&](const String& message) {
      std::fprintf(stdout, "%s: %s\n", file.c_str(), message.c_str());
      ++errors;
    };
    try {
      TMemoryStream stream;
      LoadFormAsBinary(file, stream);
      stream.SetPosition(0);
      TClass rootClass = RootClassFor(RootClassName(stream));
      std::unique_ptr<TComponent> root(rootClass->NewComponent(nullptr));
      TReader reader(stream, 4096);
      reader.OnError = [&](TReader& r, const String& message, bool& handled) {
        // Property errors name their object already; object errors get its name.
        bool named = message.rfind("Error reading ", 0) == 0;
        report(named ? message : "Error reading " + r.ObjectName() + ": " + message);
        handled = true;
      };
      // As the designer's Open does, handler names are bindings to keep, not
      // methods to find: any name is accepted.
      reader.OnFindMethod = [](TReader&, const String&, void*& address, bool& error) {
        address = PlaceholderCode(1);
        error = false;
      };
      reader.ReadRootComponent(root.get());
    } catch (const TFormFileError& e) {
      report(e.Message);
    } catch (const Exception& e) {
      report(e.Message());
    }
    return errors == 0;
  }
};

const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TCheckCommand>();
});

}  // namespace
