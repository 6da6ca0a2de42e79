// Field and index definitions: the structure of a data set's records and
// indexes as the data set (or its database) describes them. Both are
// collections that stream with the data set when it stores its
// definitions, and both can be updated from the data source.
#pragma once

#include "platform/db/DBTypes.h"
#include "platform/rtl/Collection.h"

class TStrings;
class TComponent;
class TObjectField;

// A collection item with a name (the display name is the name).
class TNamedItem : public TCollectionItem {
  DECLARE_CLASS(TNamedItem, TCollectionItem)
 public:
  explicit TNamedItem(TCollection* collection) : TCollectionItem(collection) {}
  const String& Name() const { return FName; }
  virtual void SetName(const String& value);
  String GetDisplayName() const override { return FName; }

 protected:
  String FName;
};

// A collection of named definitions that belongs to a data set.
class TDefCollection : public TOwnedCollection {
  DECLARE_CLASS(TDefCollection, TOwnedCollection)
 public:
  TDefCollection(TDataSet* dataSet, TPersistent* owner, TClass itemClass);
  TDataSet* DataSet() const { return FDataSet; }
  // Without regard to case; nullptr when absent.
  TNamedItem* Find(const String& name) const;
  Integer IndexOf(const String& name) const;
  void GetItemNames(TStrings* list) const;
  std::vector<String> ItemNames() const;
  // False when the definitions must be read again from the data source.
  bool Updated() const { return FUpdated; }
  void SetUpdated(bool value) { FUpdated = value; }

 private:
  TDataSet* FDataSet;
  bool FUpdated = false;
};

class TFieldDefs;

class TFieldDef : public TNamedItem {
  DECLARE_CLASS(TFieldDef, TNamedItem)
 public:
  explicit TFieldDef(TCollection* collection);
  TFieldDef(TFieldDefs* owner, const String& name, TFieldType dataType, Integer size, bool required,
            Integer fieldNo);
  ~TFieldDef() override;

  TFieldAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TFieldAttributes value);
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType value);
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer value);
  Integer Size() const;
  void SetSize(Integer value);
  bool Required() const { return FAttributes.Contains(faRequired); }
  void SetRequired(bool value);
  bool InternalCalcField() const { return FInternalCalcField; }
  void SetInternalCalcField(bool value) { FInternalCalcField = value; }
  // 1-based position in the record (the data set's field number).
  Integer FieldNo() const;
  void SetFieldNo(Integer value) { FFieldNo = value; }

  // Nested definitions (objects, arrays); created on first use.
  TFieldDefs* ChildDefs();
  bool HasChildDefs() const;
  TFieldDef* ParentDef() const;
  TFieldDefs* FieldDefs() const;
  TDataSet* DataSet() const;

  // The field class of this definition's type (nullptr when none fits).
  TClass FieldClass() const;
  // Creates a field of FieldClass owned by owner, attached to the data set
  // (or to parentField) and named fieldName (this definition's name when
  // empty); createChildren also creates the fields of the child definitions.
  TField* CreateField(TComponent* owner, TObjectField* parentField = nullptr,
                      const String& fieldName = String(), bool createChildren = true);
  void Assign(TPersistent* source) override;

 private:
  TFieldAttributes FAttributes;
  TFieldType FDataType = ftUnknown;
  Integer FPrecision = 0;
  Integer FSize = 0;
  Integer FFieldNo = 0;
  bool FInternalCalcField = false;
  TFieldDefs* FChildDefs = nullptr;
};

class TFieldDefs : public TDefCollection {
  DECLARE_CLASS(TFieldDefs, TDefCollection)
 public:
  explicit TFieldDefs(TPersistent* owner);

  TFieldDef* Items(Integer index) const { return static_cast<TFieldDef*>(TCollection::Items(index)); }
  TFieldDef* operator[](Integer index) const { return Items(index); }
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  TFieldDef* Add(const String& name, TFieldType dataType, Integer size = 0, bool required = false);
  // EDatabaseError "Field '<name>' not found" when absent.
  TFieldDef* Find(const String& name) const;
  // Reads the definitions again from the data source.
  void Update();
  TFieldDef* ParentDef() const { return FParentDef; }
  bool HiddenFields() const { return FHiddenFields; }
  void SetHiddenFields(bool value) { FHiddenFields = value; }

 protected:
  using TDefCollection::Update;

 private:
  friend class TFieldDef;
  TFieldDef* FParentDef = nullptr;
  bool FHiddenFields = false;
};

class TIndexDef : public TNamedItem {
  DECLARE_CLASS(TIndexDef, TNamedItem)
 public:
  explicit TIndexDef(TCollection* collection) : TNamedItem(collection) {}

  const String& Expression() const { return FExpression; }
  void SetExpression(const String& value);
  const String& Fields() const { return FFields; }
  void SetFields(const String& value);
  const String& CaseInsFields() const { return FCaseInsFields; }
  void SetCaseInsFields(const String& value);
  const String& DescFields() const { return FDescFields; }
  void SetDescFields(const String& value);
  TIndexOptions Options() const { return FOptions; }
  void SetOptions(TIndexOptions value);
  const String& Source() const { return FSource; }
  void SetSource(const String& value) { FSource = value; }
  Integer GroupingLevel() const { return FGroupingLevel; }
  void SetGroupingLevel(Integer value) { FGroupingLevel = value; }
  String FieldExpression() const { return FExpression.empty() ? FFields : FExpression; }
  void Assign(TPersistent* source) override;

 private:
  String FExpression;
  String FFields;
  String FCaseInsFields;
  String FDescFields;
  TIndexOptions FOptions;
  String FSource;
  Integer FGroupingLevel = 0;
};

class TIndexDefs : public TDefCollection {
  DECLARE_CLASS(TIndexDefs, TDefCollection)
 public:
  explicit TIndexDefs(TDataSet* dataSet);

  TIndexDef* Items(Integer index) const { return static_cast<TIndexDef*>(TCollection::Items(index)); }
  TIndexDef* operator[](Integer index) const { return Items(index); }
  TIndexDef* AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }
  TIndexDef* Add(const String& name, const String& fields, TIndexOptions options);
  // EDatabaseError "Index '<name>' not found" when absent.
  TIndexDef* Find(const String& name) const;
  // The index whose fields are exactly these (ignoring case), or nullptr.
  TIndexDef* FindIndexForFields(const String& fields) const;
  // The index whose leading fields are these; with caseInsensitive only
  // case-insensitive indexes count.
  TIndexDef* GetIndexForFields(const String& fields, bool caseInsensitive) const;
  // Reads the index definitions again from the data source.
  void Update();

 protected:
  using TDefCollection::Update;
};
