// korvex-dfm convert: converts form files between the text form and the
// binary form (with the resource header, or bare with --raw).
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/Streams.h"
#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormFiles.h"

namespace {

namespace fs = std::filesystem;

// Filled by Parse. When OutDir is empty, Run reads Files as IN and OUT; otherwise every entry is
// an input.
struct TConvertOptions {
  bool ToText = false;
  // Only used for binary output; Parse rejects it together with --to text.
  bool Raw = false;
  std::string OutDir;
  std::vector<std::string> Files;
};

class TConvertCommand : public TCommand {
 public:
  const char* Name() const override { return "convert"; }
  const char* Summary() const override {
    return "convert form files between the text and the binary form";
  }

  void PrintUsage(std::FILE* out) const override {
    std::fprintf(
        out,
        "Usage: korvex-dfm convert --to text|binary [--raw] IN OUT\n"
        "       korvex-dfm convert --to text|binary [--raw] --out-dir DIR IN...\n\n"
        "Reads form files in the text form or the binary form (with or without\n"
        "the resource header) and writes them in the form asked for. With\n"
        "--out-dir every input is written to DIR under its own name with the\n"
        "extension .dfm. An output is replaced only once it is complete.\n"
        "OUT '-' writes to standard output, so that the command serves version\n"
        "control as a text conversion of binary form files:\n"
        "  .gitattributes:  *.dfm diff=dfm\n"
        "  git config diff.dfm.textconv \"sh -c 'korvex-dfm convert --to text \\\"\\$0\\\" -'\"\n\n"
        "Options:\n"
        "  --to text      write the text form\n"
        "  --to binary    write the binary form with the resource header\n"
        "  --raw          with --to binary: the bare stream (\"TPF0\"), no header\n"
        "  --out-dir DIR  write each input into DIR\n"
        "  --help         show this text\n");
  }

  int Run(const std::vector<std::string>& args) override {
    TConvertOptions options;
    // Parse returns -1 when conversion should go on, and otherwise the exit code, which is 0 for
    // --help.
    if (int code = Parse(args, options); code >= 0) return code;
    std::vector<std::pair<std::string, std::string>> jobs;  // input, output
    if (options.OutDir.empty()) {
      // Parse has already checked that exactly two names were given in this mode.
      jobs.emplace_back(options.Files[0], options.Files[1]);
    } else {
      std::error_code ec;
      // Errors from create_directories are kept in ec and reported only if the folder still is not
      // a directory, so an existing folder is accepted.
      fs::create_directories(options.OutDir, ec);
      if (!fs::is_directory(options.OutDir)) {
        std::fprintf(stderr, "korvex-dfm: %s: cannot use as output folder%s%s\n",
                     options.OutDir.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
        return kExitFailed;
      }
      // Inputs such as a/x.txt and b/x.dfm both map to DIR/x.dfm. The clash is reported before any
      // file is converted.
      std::map<std::string, std::string> seen;  // output -> first input
      for (const std::string& in : options.Files) {
        std::string out = (fs::path(options.OutDir) / fs::path(in).stem()).string() + ".dfm";
        auto [it, added] = seen.emplace(out, in);
        if (!added) {
          std::fprintf(stderr, "korvex-dfm: %s: same output %s as %s\n", in.c_str(), out.c_str(),
                       it->second.c_str());
          return kExitUsage;
        }
        jobs.emplace_back(in, out);
      }
    }
    int result = kExitOk;
    // Every job runs even after a failure, so each file gets its own message. A single failure
    // makes the exit code 1.
    for (const auto& [in, out] : jobs)
      if (!ConvertFile(in, out, options)) result = kExitFailed;
    return result;
  }

 private:
  int UsageError(const std::string& message) const {
    std::fprintf(stderr, "korvex-dfm convert: %s\n", message.c_str());
    std::fprintf(stderr, "Try 'korvex-dfm convert --help'.\n");
    return kExitUsage;
  }

  // -1 when the options are good; else the exit code.
  int Parse(const std::vector<std::string>& args, TConvertOptions& options) const {
    bool haveTo = false, optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // An exact option match takes the next argument as its value, and returns false when none is
      // left. Otherwise the text after "option=" is the value, so "--to=" yields an empty string.
      auto value = [&](const std::string& option, std::string& target) -> bool {
        if (a == option) {
          if (i + 1 >= args.size()) return false;
          target = args[++i];
          return true;
        }
        target = a.substr(option.size() + 1);  // --option=value
        return true;
      };
      // After "--", every argument is a file. A lone "-" is also a file, and as OUT it means
      // standard output.
      if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
        options.Files.push_back(a);
      } else if (a == "--") {
        optionsEnded = true;
      } else if (a == "--help" || a == "-h") {
        // --help ends parsing at once with exit code 0, whatever else was given.
        PrintUsage(stdout);
        return kExitOk;
      } else if (a == "--raw") {
        options.Raw = true;
      } else if (a == "--to" || a.rfind("--to=", 0) == 0) {
        std::string to;
        if (!value("--to", to)) return UsageError("--to needs 'text' or 'binary'");
        if (to != "text" && to != "binary")
          return UsageError("--to needs 'text' or 'binary', not '" + to + "'");
        options.ToText = to == "text";
        haveTo = true;
      } else if (a == "--out-dir" || a.rfind("--out-dir=", 0) == 0) {
        if (!value("--out-dir", options.OutDir) || options.OutDir.empty())
          return UsageError("--out-dir needs a folder");
      } else {
        return UsageError("unknown option '" + a + "'");
      }
    }
    // These checks run after the loop, so options and files may come in any order.
    if (!haveTo) return UsageError("--to text or --to binary is required");
    if (options.Raw && options.ToText) return UsageError("--raw goes with --to binary only");
    if (options.OutDir.empty() && options.Files.size() != 2)
      return UsageError("expected IN and OUT (or --out-dir DIR and inputs)");
    if (!options.OutDir.empty() && options.Files.empty()) return UsageError("no input files");
    return -1;
  }

  static std::string Produce(TMemoryStream& stream, const TConvertOptions& options) {
    // Rewound so that every output path starts reading from the signature.
    stream.SetPosition(0);
    TStringStream out;
    if (options.ToText) {
      ObjectBinaryToText(stream, out);
    } else if (options.Raw) {
      stream.SaveToStream(out);
    } else {
      // The header names the root's class, the first name in the stream.
      String className;
      {
        // A separate reader in its own scope reads the signature, the prefix and the first string.
        // The body is then copied whole from Memory(), so where this reader leaves the position
        // does not matter.
        TBinaryReader reader(stream, 256);
        reader.ReadSignature();
        std::uint8_t flags;
        Integer childPos;
        reader.ReadPrefix(flags, childPos);
        className = reader.ReadStr();
      }
      // The offset returned here lets FixupResourceHeader complete the header once the body has
      // been written.
      Int64 fixup = WriteResourceHeader(out, className);
      out.WriteBuffer(stream.Memory(), stream.Size());
      FixupResourceHeader(out, fixup);
    }
    return out.DataString();
  }

  bool ConvertFile(const std::string& in, const std::string& out,
                   const TConvertOptions& options) const {
    // The name errors are reported against: the input while loading and producing, and the output
    // once writing starts.
    std::string stage = in;
    try {
      TMemoryStream stream;
      LoadFormAsBinary(in, stream);
      // The whole output is built in memory first, so a conversion error writes nothing.
      std::string bytes = Produce(stream, options);
      stage = out;
      if (out == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
          throw TFormFileError{"cannot write to standard output"};
        return true;
      }
      // As the usage text says, OUT is replaced only once it is complete.
      SaveFileAtomically(out, bytes);
      return true;
    } catch (const TFormFileError& e) {
      std::fprintf(stderr, "korvex-dfm: %s: %s\n", stage.c_str(), e.Message.c_str());
    } catch (const Exception& e) {
      std::fprintf(stderr, "korvex-dfm: %s: %s\n", stage.c_str(), e.Message().c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "korvex-dfm: %s: %s\n", stage.c_str(), e.what());
    }
    return false;
  }
};

// Constructed during static initialisation, which adds the factory to RegisteredCommands.
TCommandRegistration gConvert([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TConvertCommand>();
});

}  // namespace
