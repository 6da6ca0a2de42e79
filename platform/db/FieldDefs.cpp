/*
 * Implements the field and index definition collections. TNamedItem rejects a name that another
 * item of the same TDefCollection already has, matching without regard to case. TFieldDef holds
 * one column's type, size, precision and attributes and turns them into a TField through
 * CreateField, which also builds the fields of nested child definitions for object fields.
 * TFieldDefs and TIndexDefs add typed Find methods that raise when a name is absent, and they
 * forward Update to the data set. The setters defined here store the value and then call
 * Changed(false).
 */
#include "platform/db/FieldDefs.h"

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// ---- TNamedItem ---------------------------------------------------------------

IMPLEMENT_CLASS(TNamedItem) {
  // Name is read through the field and written through SetName, so a streamed name passes the same
  // duplicate check as an assigned one.
  b.Prop<&TNamedItem::FName, &TNamedItem::SetName>("Name", TypeInfo_String);
}

// Assigning the current value returns before Changed. The duplicate check runs only inside a
// TDefCollection and only for a non-empty name. Because Find ignores case, renaming "City" to
// "CITY" finds this same item and is allowed.
void TNamedItem::SetName(const String& value) {
  if (FName == value) return;
  if (Collection() && !value.empty()) {
    auto* defs = dynamic_cast<TDefCollection*>(Collection());
    TNamedItem* other = defs ? defs->Find(value) : nullptr;
    if (other && other != this) throw EDatabaseError(Format(SDuplicateFieldName, {value}));
  }
  FName = value;
  Changed(false);
}

// ---- TDefCollection -----------------------------------------------------------

IMPLEMENT_CLASS(TDefCollection) {}

TDefCollection::TDefCollection(TDataSet* dataSet, TPersistent* owner, TClass itemClass)
    : TOwnedCollection(owner, itemClass), FDataSet(dataSet) {}

// This is a linear scan in collection order, so if names ever repeat, the first one wins.
TNamedItem* TDefCollection::Find(const String& name) const {
  for (Integer i = 0; i < Count(); ++i) {
    auto* item = static_cast<TNamedItem*>(Items(i));
    if (AnsiSameText(item->Name(), name)) return item;
  }
  return nullptr;
}

Integer TDefCollection::IndexOf(const String& name) const {
  TNamedItem* item = Find(name);
  return item ? item->Index() : -1;
}

std::vector<String> TDefCollection::ItemNames() const {
  std::vector<String> names;
  for (Integer i = 0; i < Count(); ++i) names.push_back(static_cast<TNamedItem*>(Items(i))->Name());
  return names;
}

// The list is cleared first, so its old contents are replaced rather than appended to.
// BeginUpdate/EndUpdate batch the notifications.
void TDefCollection::GetItemNames(TStrings* list) const {
  list->BeginUpdate();
  list->Clear();
  for (const String& n : ItemNames()) list->Add(n);
  list->EndUpdate();
}

// ---- TFieldDef ----------------------------------------------------------------

IMPLEMENT_CLASS(TFieldDef) {
  // ChildDefs is streamed only when it holds items, so a child collection that was created on
  // access but left empty is not written.
  b.Prop<&TFieldDef::FAttributes, &TFieldDef::SetAttributes>("Attributes", TypeInfo_TFieldAttributes)
      .Default(TFieldAttributes{});
  b.Prop<&TFieldDef::ChildDefs>("ChildDefs", ClassTypeInfo<TFieldDefs>)
      .StoredBy<&TFieldDef::HasChildDefs>();
  b.Prop<&TFieldDef::FDataType, &TFieldDef::SetDataType>("DataType", TypeInfo_TFieldType)
      .Default(ftUnknown);
  b.Prop<&TFieldDef::FPrecision, &TFieldDef::SetPrecision>("Precision", TypeInfo_Integer).Default(0);
  b.Prop<&TFieldDef::FSize, &TFieldDef::SetSize>("Size", TypeInfo_Integer).Default(0);
}

// The default field number is the 1-based position at creation, so the third item gets 3.
TFieldDef::TFieldDef(TCollection* collection) : TNamedItem(collection) {
  FFieldNo = Index() + 1;
}

// This constructor sets FName directly, skipping the duplicate check in SetName. TFieldDefs::Add
// makes that check before calling it.
TFieldDef::TFieldDef(TFieldDefs* owner, const String& name, TFieldType dataType, Integer size,
                     bool required, Integer fieldNo)
    : TNamedItem(owner) {
  FName = name;
  FDataType = dataType;
  FSize = size;
  if (required) FAttributes.Include(faRequired);
  FFieldNo = fieldNo;
}

// A definition owns its child collection, so deleting a parent definition also deletes its nested
// definitions.
TFieldDef::~TFieldDef() { delete FChildDefs; }

void TFieldDef::SetAttributes(TFieldAttributes value) {
  FAttributes = value;
  Changed(false);
}

// ftGuid always forces its size. The other listed types fill in a size only when it is still 0:
// SetSize(6) followed by SetDataType(ftBCD) keeps 6, while a size of 0 becomes 4. A later SetSize
// overrides either result.
void TFieldDef::SetDataType(TFieldType value) {
  FDataType = value;
  // The types whose size is fixed by the type.
  switch (value) {
    case ftGuid: FSize = 38; break;
    case ftBCD: if (FSize == 0) FSize = 4; break;
    case ftFMTBcd: if (FSize == 0) FSize = 8; break;
    case ftArray: if (FSize == 0) FSize = 10; break;
    default: break;
  }
  Changed(false);
}

void TFieldDef::SetPrecision(Integer value) {
  FPrecision = value;
  Changed(false);
}

Integer TFieldDef::Size() const { return FSize; }

void TFieldDef::SetSize(Integer value) {
  FSize = value;
  Changed(false);
}

void TFieldDef::SetRequired(bool value) {
  if (value) FAttributes.Include(faRequired);
  else FAttributes.Exclude(faRequired);
  Changed(false);
}

// A stored number of 0 or less falls back to the current 1-based position.
Integer TFieldDef::FieldNo() const { return FFieldNo > 0 ? FFieldNo : Index() + 1; }

// The child collection is owned by this definition, so its constructor finds the data set by
// walking up from here. FParentDef is set after construction through friend access.
TFieldDefs* TFieldDef::ChildDefs() {
  if (!FChildDefs) {
    FChildDefs = new TFieldDefs(this);
    FChildDefs->FParentDef = this;
  }
  return FChildDefs;
}

// This check never creates the collection, unlike ChildDefs().
bool TFieldDef::HasChildDefs() const { return FChildDefs && FChildDefs->Count() > 0; }

TFieldDefs* TFieldDef::FieldDefs() const { return static_cast<TFieldDefs*>(Collection()); }

TFieldDef* TFieldDef::ParentDef() const { return FieldDefs() ? FieldDefs()->ParentDef() : nullptr; }

TDataSet* TFieldDef::DataSet() const { return FieldDefs() ? FieldDefs()->DataSet() : nullptr; }

// The data set may map a type to its own field class. Without a data set, the default mapping is
// used.
TClass TFieldDef::FieldClass() const {
  if (TDataSet* ds = DataSet()) return ds->GetFieldClass(FDataType);
  return DefaultFieldClass(FDataType);
}

TField* TFieldDef::CreateField(TComponent* owner, TObjectField* parentField, const String& fieldName,
                               bool createChildren) {
  TClass cls = FieldClass();
  // A type with no field class, or with a class that cannot make components, raises before
  // anything is created.
  if (!cls || !cls->NewComponent)
    throw EDatabaseError(Format(SFieldTypeMismatch, {FName, String("a field class"), FieldTypeName(FDataType)}));
  auto* field = static_cast<TField*>(cls->NewComponent(owner));
  try {
    // The size is copied only when it is non-zero and the field class accepts it, so a zero or
    // unsuitable size leaves the class default in place.
    if (FSize != 0 && FieldClassAcceptsSize(cls, FSize)) field->SetSize(FSize);
    field->SetFieldName(fieldName.empty() ? FName : fieldName);
    field->SetDataTypeInternal(FDataType);
    field->SetRequired(Required());
    if (FAttributes.Contains(faReadonly)) field->SetReadOnly(true);
    if (auto* s = dynamic_cast<TStringField*>(field))
      s->SetFixedChar(FDataType == ftFixedChar || FDataType == ftFixedWideChar || FAttributes.Contains(faFixed));
    if (auto* bcd = dynamic_cast<TBCDField*>(field)) bcd->SetPrecision(FPrecision);
    // A precision of 0 becomes 15 for FMTBCD fields, while BCD fields take the stored precision as
    // it is.
    if (auto* fmt = dynamic_cast<TFMTBCDField*>(field)) fmt->SetPrecision(FPrecision ? FPrecision : 15);
    // A nested field attaches to its parent object field. Only top-level fields are attached
    // directly to the data set.
    if (parentField) field->SetParentField(parentField);
    else field->SetDataSet(DataSet());
    // Each child is created with an empty name, so it takes its own definition's name. Passing
    // true recurses through the whole tree, but only when the new field is a TObjectField.
    if (createChildren && HasChildDefs())
      if (auto* obj = dynamic_cast<TObjectField*>(field))
        for (Integer i = 0; i < FChildDefs->Count(); ++i)
          FChildDefs->Items(i)->CreateField(owner, obj, String(), true);
  } catch (...) {
    // If any step throws, the partly set-up field is deleted before the exception is passed on.
    delete field;
    throw;
  }
  return field;
}

// FFieldNo is not copied, so the target keeps its own field number. Child definitions are
// deep-copied, or the existing ones are cleared when the source has none.
void TFieldDef::Assign(TPersistent* source) {
  auto* src = dynamic_cast<TFieldDef*>(source);
  if (!src) return TNamedItem::Assign(source);
  FName = src->FName;
  FDataType = src->FDataType;
  FSize = src->FSize;
  FPrecision = src->FPrecision;
  FAttributes = src->FAttributes;
  FInternalCalcField = src->FInternalCalcField;
  if (src->HasChildDefs()) ChildDefs()->Assign(src->FChildDefs);
  else if (FChildDefs) FChildDefs->Clear();
  Changed(false);
}

// ---- TFieldDefs ---------------------------------------------------------------

IMPLEMENT_CLASS(TFieldDefs) {}

namespace {
// This walks up to the owning data set. For a child definition the chain runs from the definition
// to its collection, then to the owner of that collection, and so on until a TDataSet is reached
// or the chain ends in nullptr.
TDataSet* DataSetOf(TPersistent* owner) {
  for (TPersistent* p = owner; p;) {
    if (auto* ds = dynamic_cast<TDataSet*>(p)) return ds;
    if (auto* def = dynamic_cast<TFieldDef*>(p)) {
      p = def->Collection();
      continue;
    }
    p = p->GetOwner();
  }
  return nullptr;
}
}  // namespace

TFieldDefs::TFieldDefs(TPersistent* owner)
    : TDefCollection(DataSetOf(owner), owner, TFieldDef::StaticClass()) {}

// Count() + 1 is evaluated before the new definition joins the collection, so the first definition
// added gets field number 1.
TFieldDef* TFieldDefs::Add(const String& name, TFieldType dataType, Integer size, bool required) {
  if (name.empty()) throw EDatabaseError(SFieldNameMissing);
  if (TDefCollection::Find(name)) throw EDatabaseError(Format(SDuplicateFieldName, {name}));
  auto* def = new TFieldDef(this, name, dataType, size, required, Count() + 1);
  return def;
}

// This hides the base Find, so a missing name raises instead of returning nullptr.
TFieldDef* TFieldDefs::Find(const String& name) const {
  auto* def = static_cast<TFieldDef*>(TDefCollection::Find(name));
  if (!def) DatabaseErrorFmt(SFieldNotFound, name, DataSet());
  return def;
}

void TFieldDefs::Update() {
  if (DataSet()) DataSet()->UpdateFieldDefs();
}

// ---- TIndexDef ----------------------------------------------------------------

IMPLEMENT_CLASS(TIndexDef) {
  b.Prop<&TIndexDef::FCaseInsFields, &TIndexDef::SetCaseInsFields>("CaseInsFields", TypeInfo_String);
  b.Prop<&TIndexDef::FDescFields, &TIndexDef::SetDescFields>("DescFields", TypeInfo_String);
  b.Prop<&TIndexDef::FExpression, &TIndexDef::SetExpression>("Expression", TypeInfo_String);
  b.Prop<&TIndexDef::FFields, &TIndexDef::SetFields>("Fields", TypeInfo_String);
  b.Prop<&TIndexDef::FOptions, &TIndexDef::SetOptions>("Options", TypeInfo_TIndexOptions)
      .Default(TIndexOptions{});
  b.Prop<&TIndexDef::FSource, &TIndexDef::SetSource>("Source", TypeInfo_String);
  b.Prop<&TIndexDef::FGroupingLevel, &TIndexDef::SetGroupingLevel>("GroupingLevel", TypeInfo_Integer)
      .Default(0);
}

// Setting an expression turns on ixExpression, and clearing it turns the flag off. A later
// SetOptions replaces the flag along with the rest of the options.
void TIndexDef::SetExpression(const String& value) {
  FExpression = value;
  if (!value.empty()) FOptions.Include(ixExpression);
  else FOptions.Exclude(ixExpression);
  Changed(false);
}

void TIndexDef::SetFields(const String& value) {
  FFields = value;
  Changed(false);
}

void TIndexDef::SetCaseInsFields(const String& value) {
  FCaseInsFields = value;
  Changed(false);
}

void TIndexDef::SetDescFields(const String& value) {
  FDescFields = value;
  Changed(false);
}

void TIndexDef::SetOptions(TIndexOptions value) {
  FOptions = value;
  Changed(false);
}

// The name is copied directly, without the duplicate check in SetName.
void TIndexDef::Assign(TPersistent* source) {
  auto* src = dynamic_cast<TIndexDef*>(source);
  if (!src) return TNamedItem::Assign(source);
  FName = src->FName;
  FExpression = src->FExpression;
  FFields = src->FFields;
  FCaseInsFields = src->FCaseInsFields;
  FDescFields = src->FDescFields;
  FOptions = src->FOptions;
  FSource = src->FSource;
  FGroupingLevel = src->FGroupingLevel;
  Changed(false);
}

// ---- TIndexDefs ---------------------------------------------------------------

IMPLEMENT_CLASS(TIndexDefs) {}

TIndexDefs::TIndexDefs(TDataSet* dataSet)
    : TDefCollection(dataSet, dataSet, TIndexDef::StaticClass()) {}

// The name goes through SetName, so a duplicate raises here. The options are assigned last and
// replace the whole set.
TIndexDef* TIndexDefs::Add(const String& name, const String& fields, TIndexOptions options) {
  TIndexDef* def = AddIndexDef();
  def->SetName(name);
  def->SetFields(fields);
  def->SetOptions(options);
  return def;
}

TIndexDef* TIndexDefs::Find(const String& name) const {
  auto* def = static_cast<TIndexDef*>(TDefCollection::Find(name));
  if (!def) DatabaseErrorFmt(SIndexNotFound, name, DataSet());
  return def;
}

namespace {
// Order matters: [A, B] and [b, a] differ, while [A, B] and [a, b] match.
bool SameFieldList(const String& a, const String& b) {
  std::vector<String> x = SplitFieldNames(a), y = SplitFieldNames(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!AnsiSameText(x[i], y[i])) return false;
  return true;
}
}  // namespace

TIndexDef* TIndexDefs::FindIndexForFields(const String& fields) const {
  for (Integer i = 0; i < Count(); ++i)
    if (SameFieldList(Items(i)->Fields(), fields)) return Items(i);
  return nullptr;
}

// This matches on leading fields. Wanted [Name] matches an index on [Name, City], but wanted
// [Name, City] skips an index on [Name] alone. Expression indexes are never chosen, and empty
// wanted fields match the first eligible index.
TIndexDef* TIndexDefs::GetIndexForFields(const String& fields, bool caseInsensitive) const {
  std::vector<String> wanted = SplitFieldNames(fields);
  for (Integer i = 0; i < Count(); ++i) {
    TIndexDef* def = Items(i);
    if (caseInsensitive && !def->Options().Contains(ixCaseInsensitive)) continue;
    if (def->Options().Contains(ixExpression)) continue;
    std::vector<String> have = SplitFieldNames(def->Fields());
    if (have.size() < wanted.size()) continue;
    bool match = true;
    for (std::size_t k = 0; k < wanted.size() && match; ++k) match = AnsiSameText(have[k], wanted[k]);
    if (match) return def;
  }
  return nullptr;
}

void TIndexDefs::Update() {
  if (DataSet()) DataSet()->UpdateIndexDefs();
}
