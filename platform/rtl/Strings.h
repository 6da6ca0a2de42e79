// TStrings and TStringList: lists of strings with associated objects, text,
// comma text, name=value pairs, sorting, and streaming as the "Strings"
// list of a form file.
#pragma once

#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Persistent.h"

class TStream;

// The line break that Text writes (the form files' platform uses CR LF).
inline constexpr const char* sLineBreak = "\r\n";

class TStrings : public TPersistent {
  DECLARE_CLASS(TStrings, TPersistent)
 public:
  ~TStrings() override = default;

  // ---- The list: implemented by descendants
  virtual Integer Count() const = 0;
  virtual String Get(Integer index) const = 0;
  virtual void Put(Integer index, const String& s);
  virtual TObject* GetObject(Integer index) const { return nullptr; }
  virtual void PutObject(Integer index, TObject* object) {}
  virtual void Insert(Integer index, const String& s) = 0;
  virtual void InsertObject(Integer index, const String& s, TObject* object);
  virtual void Delete(Integer index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer a, Integer b);
  virtual void Move(Integer from, Integer to);
  virtual Integer Add(const String& s);
  virtual Integer AddObject(const String& s, TObject* object);
  virtual Integer IndexOf(const String& s) const;

  String Strings(Integer index) const { return Get(index); }
  TObject* Objects(Integer index) const { return GetObject(index); }
  void Append(const String& s) { Add(s); }
  void AddStrings(const TStrings& strings);
  Integer IndexOfName(const String& name) const;
  Integer IndexOfObject(const TObject* object) const;
  bool Equals(const TStrings& other) const;

  // ---- Text forms
  // All lines, each followed by the line break.
  virtual String Text() const;
  // Splits at CR LF, LF or CR.
  virtual void SetText(const String& text);
  String CommaText() const;
  void SetCommaText(const String& text);
  String DelimitedText() const;
  void SetDelimitedText(const String& text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }

  // ---- Name=value pairs
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char c) { FNameValueSeparator = c; }
  String Names(Integer index) const;
  String ValueFromIndex(Integer index) const;
  void SetValueFromIndex(Integer index, const String& value);
  String Values(const String& name) const;
  // Setting an empty value removes the pair.
  void SetValue(const String& name, const String& value);

  // ---- Updates
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // ---- Files and streams (UTF-8 text)
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler* filer) override;

 protected:
  // Called when the update count goes from 0 to 1 (true) and back (false).
  virtual void SetUpdateState(bool updating) {}
  virtual bool CompareStrings(const String& a, const String& b) const;
  [[noreturn]] void Error(const String& message, Integer index) const;

 private:
  String QuotedItem(const String& s) const;

  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
  bool FStrictDelimiter = false;
  Integer FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  DECLARE_CLASS(TStringList, TStrings)
 public:
  using TStringListSortCompare = int (*)(TStringList* list, Integer a, Integer b);

  TStringList() = default;
  ~TStringList() override;

  Integer Count() const override { return static_cast<Integer>(FItems.size()); }
  String Get(Integer index) const override;
  void Put(Integer index, const String& s) override;
  TObject* GetObject(Integer index) const override;
  void PutObject(Integer index, TObject* object) override;
  void Insert(Integer index, const String& s) override;
  void InsertObject(Integer index, const String& s, TObject* object) override;
  void Delete(Integer index) override;
  void Clear() override;
  void Exchange(Integer a, Integer b) override;
  Integer Add(const String& s) override;
  Integer AddObject(const String& s, TObject* object) override;
  Integer IndexOf(const String& s) const override;

  // Binary search in a sorted list: true when found; index is where it is or would go.
  bool Find(const String& s, Integer& index) const;
  virtual void Sort();
  void CustomSort(TStringListSortCompare compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  // The list frees its objects when they are deleted or the list is freed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  bool CompareStrings(const String& a, const String& b) const override;
  int CompareItems(const String& a, const String& b) const;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    String Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(Integer index) const;
  void InsertItem(Integer index, const String& s, TObject* object);

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};
