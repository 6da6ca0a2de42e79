/*
 * Implements TStrings, whose shared operations are built only on virtual primitives such as Get,
 * Put, GetObject, PutObject, Insert, Delete, Count and Clear. These shared operations cover
 * searching, moving, the text, delimited and name=value views, loading, saving and form streaming.
 * Also implements TStringList, which stores those primitives in a vector of text and object items.
 * A TStringList can keep itself sorted and binary-search its items, applies a duplicates policy on
 * Add, may delete the objects it holds, and raises OnChanging and OnChange around each change.
 * BeginUpdate and EndUpdate nest through a counter, and only the outermost pair reaches
 * SetUpdateState.
 */
#include "platform/rtl/Strings.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"

IMPLEMENT_CLASS(TStrings) {}
IMPLEMENT_CLASS(TStringList) {}

// ---- TStrings -------------------------------------------------------------

void TStrings::Error(const String& message, Integer index) const {
  // The index is appended in parentheses, so index 5 gives "List index out of bounds (5)".
  throw EStringListError(message + " (" + std::to_string(index) + ")");
}

// Replaces the line by deleting and reinserting it, carrying the old object over; the object is
// read first, while the index still holds it.
void TStrings::Put(Integer index, const String& s) {
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TStrings::InsertObject(Integer index, const String& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

Integer TStrings::Add(const String& s) {
  Integer index = Count();
  Insert(index, s);
  return index;
}

Integer TStrings::AddObject(const String& s, TObject* object) {
  Integer index = Add(s);
  PutObject(index, object);
  return index;
}

// Swaps the two positions through Put and PutObject inside one update, so listeners see the four
// changes as one batch. The text and object of a are saved before b overwrites them.
void TStrings::Exchange(Integer a, Integer b) {
  BeginUpdate();
  String sa = Get(a);
  TObject* oa = GetObject(a);
  Put(a, Get(b));
  PutObject(a, GetObject(b));
  Put(b, sa);
  PutObject(b, oa);
  EndUpdate();
}

// The target index counts in the list after the removal: [a,b,c] with from 0 and to 2 becomes
// [b,c] and then [b,c,a].
void TStrings::Move(Integer from, Integer to) {
  if (from == to) return;
  BeginUpdate();
  String s = Get(from);
  TObject* object = GetObject(from);
  Delete(from);
  InsertObject(to, s, object);
  EndUpdate();
}

// The base match ignores case; TStringList overrides it to follow its own case-sensitivity
// setting.
bool TStrings::CompareStrings(const String& a, const String& b) const {
  return AnsiCompareText(a, b) == 0;
}

Integer TStrings::IndexOf(const String& s) const {
  for (Integer i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s)) return i;
  return -1;
}

// Splits each line at the first separator, so with '=' the line "a=b=c" has the name "a". Lines
// without a separator never match.
Integer TStrings::IndexOfName(const String& name) const {
  for (Integer i = 0; i < Count(); ++i) {
    String line = Get(i);
    std::size_t sep = line.find(FNameValueSeparator);
    if (sep != String::npos && CompareStrings(line.substr(0, sep), name)) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(const TObject* object) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  for (Integer i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  EndUpdate();
}

// Compares the texts exactly, ignoring the objects and this list's CompareStrings.
bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (Integer i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

// Every line ends in sLineBreak, the last one included, and an empty list gives an empty string.
String TStrings::Text() const {
  String result;
  for (Integer i = 0; i < Count(); ++i) {
    result += Get(i);
    result += sLineBreak;
  }
  return result;
}

// Accepts CR, LF and CRLF endings, with a CR followed by an LF counting as one break. A final
// break adds no empty line, so "a\r\n" gives [a] while "a\n\n" gives [a, ""].
void TStrings::SetText(const String& text) {
  BeginUpdate();
  Clear();
  std::size_t i = 0, n = text.size();
  while (i < n) {
    std::size_t start = i;
    while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
    Add(text.substr(start, i - start));
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
  }
  EndUpdate();
}

// Quotes an item that holds the quote character, the delimiter or, unless strict, a control or
// space byte. An empty item is quoted only when the list has more than one line. Quote characters
// are doubled, so a"b becomes "a""b".
String TStrings::QuotedItem(const String& s) const {
  bool needsQuotes = s.empty() && Count() > 1;
  for (char c : s) {
    if (c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && (c > 0 && c <= ' ')))
      needsQuotes = true;
  }
  if (!needsQuotes) return s;
  String quoted(1, FQuoteChar);
  for (char c : s) {
    quoted += c;
    if (c == FQuoteChar) quoted += c;
  }
  quoted += FQuoteChar;
  return quoted;
}

String TStrings::DelimitedText() const {
  // A lone empty line is written as two quote characters, so it reads back as one empty item
  // rather than as an empty list.
  if (Count() == 1 && Get(0).empty()) return String(2, FQuoteChar);
  String result;
  for (Integer i = 0; i < Count(); ++i) {
    if (i) result += FDelimiter;
    result += QuotedItem(Get(i));
  }
  return result;
}

// Parses the form DelimitedText writes. A quoted item ends at an unpaired quote, and a doubled
// quote becomes one quote. An unquoted item stops at the delimiter or, unless strict, at a space,
// so "a b" gives two items.
void TStrings::SetDelimitedText(const String& text) {
  BeginUpdate();
  Clear();
  std::size_t i = 0, n = text.size();
  auto isSpace = [this](char c) { return !FStrictDelimiter && c > 0 && c <= ' '; };
  while (i < n && isSpace(text[i])) ++i;
  while (i < n) {
    String item;
    if (text[i] == FQuoteChar) {
      ++i;
      while (i < n) {
        if (text[i] == FQuoteChar) {
          if (i + 1 < n && text[i + 1] == FQuoteChar) {
            item += FQuoteChar;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < n && text[i] != FDelimiter && !isSpace(text[i])) item += text[i++];
    }
    Add(item);
    while (i < n && isSpace(text[i])) ++i;
    if (i < n && text[i] == FDelimiter) {
      ++i;
      while (i < n && isSpace(text[i])) ++i;
      // A delimiter with nothing after it still ends an item, so "a," gives [a, ""].
      if (i >= n) Add(String());
    }
  }
  EndUpdate();
}

// Gives DelimitedText under fixed comma rules (',' as delimiter, '"' as quote, not strict). The
// list's own settings are swapped out through a const cast and put back before returning.
String TStrings::CommaText() const {
  TStrings* self = const_cast<TStrings*>(this);
  char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  self->FDelimiter = ',';
  self->FQuoteChar = '"';
  self->FStrictDelimiter = false;
  String result = DelimitedText();
  self->FDelimiter = d;
  self->FQuoteChar = q;
  self->FStrictDelimiter = strict;
  return result;
}

void TStrings::SetCommaText(const String& text) {
  char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    FDelimiter = d;
    FQuoteChar = q;
    FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = d;
  FQuoteChar = q;
  FStrictDelimiter = strict;
}

// A line without a separator has an empty name here and an empty value in ValueFromIndex.
String TStrings::Names(Integer index) const {
  String line = Get(index);
  std::size_t sep = line.find(FNameValueSeparator);
  return sep == String::npos ? String() : line.substr(0, sep);
}

String TStrings::ValueFromIndex(Integer index) const {
  String line = Get(index);
  std::size_t sep = line.find(FNameValueSeparator);
  return sep == String::npos ? String() : line.substr(sep + 1);
}

// A line without a separator gets an empty name, so it becomes the separator followed by value.
void TStrings::SetValueFromIndex(Integer index, const String& value) {
  Put(index, Names(index) + FNameValueSeparator + value);
}

String TStrings::Values(const String& name) const {
  Integer i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

// An empty value removes the named line instead of storing "name=". Otherwise the first line with
// that name is replaced, or a new line is appended.
void TStrings::SetValue(const String& name, const String& value) {
  Integer i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  String line = name + FNameValueSeparator + value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

// Only the outermost call reaches SetUpdateState. EndUpdate ignores an unmatched call when the
// count is already zero.
void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

// The bytes go to a temporary file. If SaveToStream throws before Commit, the existing file stays
// untouched.
void TStrings::SaveToFile(const String& fileName) const {
  TSaveFile file(fileName);
  SaveToStream(file);
  file.Commit();
}

// Reads from the current position to the end. A position past the end gives an empty text rather
// than a negative size.
void TStrings::LoadFromStream(TStream& stream) {
  Int64 size = stream.Size() - stream.Position();
  String text(static_cast<std::size_t>(std::max<Int64>(size, 0)), '\0');
  if (!text.empty()) stream.ReadBuffer(text.data(), static_cast<Int64>(text.size()));
  // A UTF-8 byte-order mark is not part of the text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  SetText(text);
}

void TStrings::SaveToStream(TStream& stream) const {
  String text = Text();
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

// Self-assignment returns early, because Clear would otherwise empty the source. The delimiter
// settings are copied before the lines, and object pointers are shared, not duplicated. A source
// that is not a TStrings goes to TPersistent::Assign.
void TStrings::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TStrings*>(source)) {
    if (other == this) return;
    BeginUpdate();
    try {
      Clear();
      FDelimiter = other->FDelimiter;
      FQuoteChar = other->FQuoteChar;
      FNameValueSeparator = other->FNameValueSeparator;
      FStrictDelimiter = other->FStrictDelimiter;
      AddStrings(*other);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// The "Strings" property is written only when the list has lines or, when there is an ancestor
// list, when it differs from that ancestor. Reading clears the list and adds each string inside
// one update.
void TStrings::DefineProperties(TFiler* filer) {
  bool hasData = Count() > 0;
  if (auto* ancestor = dynamic_cast<TStrings*>(filer->Ancestor())) hasData = !Equals(*ancestor);
  filer->DefineProperty(
      "Strings",
      [this](TReader& reader) {
        reader.ReadListBegin();
        BeginUpdate();
        try {
          Clear();
          while (!reader.EndOfList()) Add(reader.ReadString());
          reader.ReadListEnd();
        } catch (...) {
          EndUpdate();
          throw;
        }
        EndUpdate();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (Integer i = 0; i < Count(); ++i) writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      hasData);
}

// ---- TStringList ----------------------------------------------------------

TStringList::~TStringList() {
  // Handlers are cleared before the owned objects are deleted; the objects are deleted only when
  // the list owns them.
  OnChange.Clear();
  OnChanging.Clear();
  if (FOwnsObjects)
    for (Item& item : FItems) delete item.Object;
}

void TStringList::CheckIndex(Integer index) const {
  if (index < 0 || index >= Count()) Error("List index out of bounds", index);
}

String TStringList::Get(Integer index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].Text;
}

// Refused on a sorted list, because new text could break the order.
void TStringList::Put(Integer index, const String& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].Text = s;
  Changed();
}

TObject* TStringList::GetObject(Integer index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::PutObject(Integer index, TObject* object) {
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].Object = object;
  Changed();
}

// Does no checks of its own. InsertObject validates the index, and AddObject on a sorted list
// passes the position Find returned.
void TStringList::InsertItem(Integer index, const String& s, TObject* object) {
  Changing();
  FItems.insert(FItems.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Insert(Integer index, const String& s) {
  InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(Integer index, const String& s, TObject* object) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) Error("List index out of bounds", index);
  InsertItem(index, s, object);
}

// The item leaves the vector before its owned object is deleted, so the list no longer refers to
// it.
void TStringList::Delete(Integer index) {
  CheckIndex(index);
  Changing();
  TObject* object = FItems[static_cast<std::size_t>(index)].Object;
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete object;
  Changed();
}

// The items are swapped out first, so the list is already empty while the owned objects are
// deleted.
void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  std::vector<Item> old;
  old.swap(FItems);
  if (FOwnsObjects)
    for (Item& item : old) delete item.Object;
  Changed();
}

void TStringList::Exchange(Integer a, Integer b) {
  CheckIndex(a);
  CheckIndex(b);
  Changing();
  std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
  Changed();
}

Integer TStringList::Add(const String& s) {
  return AddObject(s, nullptr);
}

// An unsorted list appends without checking for duplicates. A sorted list inserts at Find's
// position. On a match, dupIgnore returns the existing index, dupError throws and dupAccept
// inserts beside the match.
Integer TStringList::AddObject(const String& s, TObject* object) {
  Integer index;
  if (!FSorted) {
    index = Count();
  } else if (Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, s, object);
  return index;
}

int TStringList::CompareItems(const String& a, const String& b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

bool TStringList::CompareStrings(const String& a, const String& b) const {
  return CompareItems(a, b) == 0;
}

Integer TStringList::IndexOf(const String& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  Integer index;
  return Find(s, index) ? index : -1;
}

// Binary search that leaves index at the insertion point when nothing matches, so searching [a,c]
// for b ends with lo at 1. With dupAccept it keeps narrowing to the first equal item; otherwise it
// stops at the first equal item it meets.
bool TStringList::Find(const String& s, Integer& index) const {
  Integer lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    Integer mid = (lo + hi) / 2;
    int c = CompareItems(FItems[static_cast<std::size_t>(mid)].Text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

// The sort is stable, so items that compare equal keep their relative order.
void TStringList::Sort() {
  Changing();
  std::stable_sort(FItems.begin(), FItems.end(), [this](const Item& a, const Item& b) {
    return CompareItems(a.Text, b.Text) < 0;
  });
  Changed();
}

// The comparison receives this list and two item indices. The indices refer to the original order,
// which stays in place until the sorted permutation is applied.
void TStringList::CustomSort(TStringListSortCompare compare) {
  if (Count() < 2) return;
  Changing();
  // Sort an index permutation with the caller's comparison of positions.
  std::vector<Integer> order(FItems.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<Integer>(i);
  std::stable_sort(order.begin(), order.end(),
                   [this, compare](Integer a, Integer b) { return compare(this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FItems.size());
  for (Integer i : order) sorted.push_back(FItems[static_cast<std::size_t>(i)]);
  FItems.swap(sorted);
  Changed();
}

// The list is sorted before the flag is set; turning sorting off keeps the current order.
void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  if (value) Sort();
  FSorted = value;
}

// A sorted list is sorted again, because its order depends on the comparison.
void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

// Handlers fire only while UpdateCount is zero. SetUpdateState(false) reaches here after EndUpdate
// has taken the count to zero, so one OnChange covers the whole batch.
void TStringList::Changed() {
  if (UpdateCount() == 0) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) OnChanging(this);
}
