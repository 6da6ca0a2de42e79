// korvex-dfm diff: the differences of two form files (text or binary, in
// any mix) by object and property, as the component stream holds them, so
// that differences of layout alone (line breaks of long strings, blanks,
// the encoding) do not show.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormFiles.h"

namespace {

// One object of a form file: its class and its properties in stream order
// (name, the value's stream bytes).
struct TFormObject {
  String ClassName;
  // Values stay as raw stream bytes, so two values count as equal only when their encodings are
  // equal. ValueText turns them into text only for printing.
  std::vector<std::pair<String, String>> Properties;
};

// Objects by path ("Form1.Panel1.Button1"), in stream order.
struct TFormObjects {
  // Keys in the order objects were met, each parent before its children. ByPath holds the object
  // for each key.
  std::vector<String> Order;
  std::map<String, TFormObject> ByPath;
};

class TObjectCollector {
 public:
  explicit TObjectCollector(TMemoryStream& stream) : FStream(stream), R(stream, 4096) {}

  // Expects the stream positioned at the signature. Reads the root object and, recursively, all of
  // its children.
  TFormObjects Collect() {
    R.ReadSignature();
    ReadObject("");
    return std::move(FObjects);
  }

 private:
  void ReadObject(const String& parentPath) {
    std::uint8_t flags = 0;
    Integer childPos = 0;
    R.ReadPrefix(flags, childPos);
    TFormObject object;
    object.ClassName = R.ReadStr();
    String name = R.ReadStr();
    // The root has an empty parent path, so its path is just its own name.
    String path = parentPath.empty() ? name : parentPath + "." + name;
    while (!R.EndOfList()) {
      String property = R.ReadStr();
      Int64 start = R.Position();
      // SkipValue moves past the value without decoding it. The bytes between the two positions
      // are kept as the value.
      R.SkipValue();
      Int64 end = R.Position();
      object.Properties.emplace_back(property, Bytes(start, end));
    }
    // Ends the property list. Children follow until a second list end.
    R.ReadListEnd();
    // Objects of one name under one parent are told apart by their order.
    String key = path;
    // A second "Form1.Panel1" under one parent becomes "Form1.Panel1#2" and a third "#3". Their
    // children use the suffixed key as their parent path.
    for (int n = 2; FObjects.ByPath.count(key); ++n) key = path + "#" + std::to_string(n);
    FObjects.Order.push_back(key);
    FObjects.ByPath.emplace(key, std::move(object));
    while (!R.EndOfList()) ReadObject(key);
    R.ReadListEnd();
  }

  String Bytes(Int64 start, Int64 end) {
    const char* data = static_cast<const char*>(FStream.Memory());
    // Copies the stream's memory between two reader positions.
    return String(data + start, static_cast<std::size_t>(end - start));
  }

  TMemoryStream& FStream;
  TBinaryReader R;
  TFormObjects FObjects;
};

// A value's text as the text form writes it, on one line.
String ValueText(const String& valueBytes) {
  // Wraps the value in a minimal one-object stream with a single property, followed by the two
  // list ends, so ObjectBinaryToText prints it as a property line.
  String stream("TPF0", 4);
  stream += char(1);
  stream += 'X';
  stream += char(0);
  stream += char(1);
  stream += 'V';
  stream += valueBytes;
  stream += String(2, '\0');
  TMemoryStream in;
  in.WriteBuffer(stream.data(), static_cast<Int64>(stream.size()));
  in.SetPosition(0);
  TStringStream out("");
  ObjectBinaryToText(in, out);
  String text = out.DataString();
  std::size_t start = text.find(" = ");
  std::size_t end = text.rfind("\nend");
  // When either marker is missing, the full converted text is returned unchanged.
  if (start == String::npos || end == String::npos || end < start) return text;
  String value;
  bool blank = false;
  for (char c : text.substr(start + 3, end - start - 3)) {
    bool space = c == ' ' || c == '\n' || c == '\r';
    // Each run of blanks and line breaks becomes one space, and leading ones are dropped. A long
    // string split over several lines therefore prints on one line.
    if (space && !blank && !value.empty()) value += ' ';
    if (!space) value += c;
    blank = space;
  }
  // Longer values are cut to 197 characters plus "...", 200 in all.
  if (value.size() > 200) value = value.substr(0, 197) + "...";
  return value;
}

String PropertyValue(const TFormObject& object, const String& name) {
  for (const auto& [n, v] : object.Properties)
    if (n == name) return v;
  // Returns an empty string when the property is absent. Callers check HasProperty first, because
  // an empty value is not the same as no property.
  return {};
}

bool HasProperty(const TFormObject& object, const String& name) {
  for (const auto& p : object.Properties)
    if (p.first == name) return true;
  return false;
}

// Prints the differences; the number printed.
int PrintDifferences(const TFormObjects& a, const TFormObjects& b) {
  int count = 0;
  // Objects are walked in a's order, then b's objects that a lacks, in b's order. Each printed
  // line adds one to the count.
  for (const String& path : a.Order) {
    auto other = b.ByPath.find(path);
    const TFormObject& oa = a.ByPath.at(path);
    if (other == b.ByPath.end()) {
      std::printf("%s: object removed (%s)\n", path.c_str(), oa.ClassName.c_str());
      ++count;
      continue;
    }
    const TFormObject& ob = other->second;
    if (oa.ClassName != ob.ClassName) {
      std::printf("%s: class: %s \u2192 %s\n", path.c_str(), oa.ClassName.c_str(),
                  ob.ClassName.c_str());
      ++count;
    }
    // First come properties missing from b or with different bytes, in a's order. Properties that
    // only b has follow.
    for (const auto& [name, value] : oa.Properties) {
      if (!HasProperty(ob, name)) {
        std::printf("%s: %s: %s \u2192 (none)\n", path.c_str(), name.c_str(),
                    ValueText(value).c_str());
        ++count;
      } else if (String newValue = PropertyValue(ob, name); newValue != value) {
        std::printf("%s: %s: %s \u2192 %s\n", path.c_str(), name.c_str(), ValueText(value).c_str(),
                    ValueText(newValue).c_str());
        ++count;
      }
    }
    for (const auto& [name, value] : ob.Properties)
      if (!HasProperty(oa, name)) {
        std::printf("%s: %s: (none) \u2192 %s\n", path.c_str(), name.c_str(),
                    ValueText(value).c_str());
        ++count;
      }
  }
  for (const String& path : b.Order)
    if (!a.ByPath.count(path)) {
      std::printf("%s: object added (%s)\n", path.c_str(), b.ByPath.at(path).ClassName.c_str());
      ++count;
    }
  return count;
}

class TDiffCommand : public TCommand {
 public:
  const char* Name() const override { return "diff"; }
  const char* Summary() const override {
    return "print the differences of two form files by object and property";
  }
  void PrintUsage(std::FILE* out) const override {
    std::fprintf(out,
                 "Usage: korvex-dfm diff A B\n\n"
                 "Compares two form files (text or binary, in any mix) object by object\n"
                 "and prints each difference as\n"
                 "  OBJECT.PATH: PROPERTY: OLD \u2192 NEW\n"
                 "with \"(none)\" for a property one side leaves out, and a line for each\n"
                 "object only one side has. Differences of layout alone (line breaks,\n"
                 "blanks, the encoding) are not differences. Exit status as diff's:\n"
                 "0 the same, 1 different, 2 trouble.\n");
  }

  int Run(const std::vector<std::string>& args) override {
    // Arguments starting with "-" are refused, so neither options nor "-" are accepted as names.
    if (args.size() != 2 || args[0].empty() || args[0][0] == '-' || args[1].empty() ||
        args[1][0] == '-') {
      PrintUsage(stderr);
      return kExitUsage;
    }
    TFormObjects sides[2];
    for (int i = 0; i < 2; ++i) {
      try {
        TMemoryStream stream;
        LoadFormAsBinary(args[i], stream);
        stream.SetPosition(0);
        sides[i] = TObjectCollector(stream).Collect();
      } catch (const TFormFileError& e) {
        std::fprintf(stderr, "korvex-dfm: %s: %s\n", args[i].c_str(), e.Message.c_str());
        // A file that cannot be read gives exit code 2, as diff does for trouble.
        return kExitUsage;
      } catch (const Exception& e) {
        std::fprintf(stderr, "korvex-dfm: %s: %s\n", args[i].c_str(), e.Message().c_str());
        return kExitUsage;
      }
    }
    // 1 when at least one difference line was printed.
    return PrintDifferences(sides[0], sides[1]) == 0 ? kExitOk : kExitFailed;
  }
};

// Constructed during static initialisation, which adds the diff command's factory to
// RegisteredCommands.
const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TDiffCommand>();
});

}  // namespace
