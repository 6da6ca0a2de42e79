// The field classes: conversions, formats, ranges, the class tables of
// the fields editor, and persistent fields streamed with their data set.
#include <gtest/gtest.h>

#include "platform/db/DBFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "tests/platform/db/DBTestSupport.h"

namespace {

// A data set with one column of each kind in a single row of Nulls, in
// edit mode, so that each test writes and reads one field.
class FieldValues : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDBTestClasses();
    // Sizes apply only to the sized kinds. S holds 5 characters and BY holds 4 bytes, which is why
    // the first test expects "abcdefg" to come back as "abcde" and "abcdef" as "abcd".
    Data.Columns = {{"S", ftString, 5},      {"W", ftWideString, 10}, {"I", ftInteger},   {"SI", ftSmallint},
                    {"WD", ftWord},          {"L", ftLargeint},       {"F", ftFloat},     {"C", ftCurrency},
                    {"B", ftBCD, 2},         {"FB", ftFMTBcd, 6},     {"BO", ftBoolean},  {"D", ftDate},
                    {"T", ftTime},           {"DT", ftDateTime},      {"M", ftMemo},      {"BL", ftBlob},
                    {"BY", ftBytes, 4},      {"A", ftAutoInc},        {"V", ftVariant},   {"G", ftGuid, 38}};
    // One row with one Null per column, so every field starts out null and each test sees only
    // what it writes itself.
    Data.Table.assign(1, std::vector<TVariant>(Data.Columns.size(), TVariant::Null()));
    Data.Open();
    Data.Edit();
  }
  // Shorthand for FieldByName, kept short so the test tables stay readable.
  TField* F(const char* name) { return Data.FieldByName(name); }
  // A member with no owner, so each test gets a fresh data set and nothing carries over between
  // tests.
  TMemDataSet Data{nullptr};
};

TEST_F(FieldValues, EachClassConvertsTextToItsValueAndBack) {
  struct Case {
    const char* Field;
    const char* Input;
    const char* AsString;
    const char* DisplayText;
    TVarType Type;
  };
  // AsString is the stored value read back, while DisplayText may differ. The currency field
  // formats 1234.5 as "$1,234.50", and memo, blob and bytes fields show a placeholder instead of
  // their contents. Input is also normalised: " 42 " loses its spaces and "t" or "F" become True
  // or False.
  const Case cases[] = {
      {"S", "abcdefg", "abcde", "abcde", varString},  // truncated to Size
      {"W", "wide", "wide", "wide", varOleStr},
      {"I", " 42 ", "42", "42", varInteger},
      {"SI", "-7", "-7", "-7", varInteger},
      {"L", "1099511627776", "1099511627776", "1099511627776", varInt64},
      {"F", "2.5", "2.5", "2.5", varDouble},
      {"C", "1234.5", "1234.5", "$1,234.50", varDouble},
      {"B", "12.3456", "12.3456", "12.3456", varCurrency},
      {"FB", "12345678901234567.891", "12345678901234567.891", "12345678901234567.891", varString},
      {"BO", "t", "True", "True", varBoolean},
      {"BO", "F", "False", "False", varBoolean},
      {"D", "2/3/2021", "2/3/2021", "2/3/2021", varDate},
      {"T", "1:02:03 PM", "1:02:03 PM", "1:02:03 PM", varDate},
      {"DT", "2/3/2021 4:05:06 AM", "2/3/2021 4:05:06 AM", "2/3/2021 4:05:06 AM", varDate},
      {"M", "a memo", "a memo", "(MEMO)", varString},
      {"BL", "\x01\x02", "\x01\x02", "(BLOB)", varString},
      {"BY", "abcdef", "abcd", "(Bytes)", varString},
      {"V", "anything", "anything", "anything", varString},
  };
  for (const Case& c : cases) {
    // Labels a failure with the field and its input, for example "C <- 1234.5", since all cases
    // share one loop.
    SCOPED_TRACE(String(c.Field) + " <- " + c.Input);
    TField* f = F(c.Field);
    f->SetAsString(c.Input);
    EXPECT_EQ(f->AsString(), c.AsString);
    EXPECT_EQ(f->DisplayText(), c.DisplayText);
    EXPECT_EQ(f->Value().VarType(), c.Type);
    EXPECT_FALSE(f->IsNull());
    // Clearing here also resets the field before the next case reuses the same row.
    f->SetAsString("");
    // An empty text clears the value (a variant field keeps the empty text).
    EXPECT_EQ(f->IsNull(), String(c.Field) != "V");
    // Once cleared, every field, the variant one included, reads back as empty text.
    EXPECT_EQ(f->AsString(), "");
  }
}

TEST_F(FieldValues, NumericFieldsCheckTextAndRanges) {
  struct Case {
    const char* Field;
    const char* Input;
    const char* Error;
  };
  // SI rejects 40000 because it is above 32767, and WD rejects -1 because it is below 0. The range
  // part of each message comes from the field class.
  const Case cases[] = {
      {"I", "4x", "'4x' is not a valid integer value for field 'I'"},
      {"SI", "40000", "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
      {"WD", "-1", "-1 is not a valid value for field 'WD'. The allowed range is 0 to 65535"},
      {"F", "1.2.3", "'1.2.3' is not a valid floating point value for field 'F'"},
      {"BO", "maybe", "'maybe' is not a valid boolean value for field 'BO'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    // A case that does not throw is reported by ADD_FAILURE and the loop goes on. Only
    // EDatabaseError is caught, so any other exception type fails the whole test.
    try {
      F(c.Field)->SetAsString(c.Input);
      ADD_FAILURE() << "accepted " << c.Input;
    } catch (EDatabaseError& e) {
      EXPECT_EQ(e.Message(), c.Error);
    }
  }
  auto* i = static_cast<TIntegerField*>(F("I"));
  i->SetMinValue(1);
  i->SetMaxValue(10);
  // With the range 1 to 10, 11 is refused while 10 is accepted on the next line, so the maximum is
  // inclusive.
  EXPECT_THROW(i->SetAsInteger(11), EDatabaseError);
  i->SetAsInteger(10);
  EXPECT_EQ(i->AsInteger(), 10);
  auto* fl = static_cast<TFloatField*>(F("F"));
  // Only a maximum is set here, so 5.5 fails against 5 with no minimum involved.
  fl->SetMaxValue(5);
  EXPECT_THROW(fl->SetAsFloat(5.5), EDatabaseError);
}

TEST_F(FieldValues, FormatsShapeTheTextOfNumbersAndDates) {
  auto* f = static_cast<TFloatField*>(F("F"));
  f->SetAsFloat(1234567.891);
  f->SetDisplayFormat("#,##0.00");
  f->SetEditFormat("0.0");
  // DisplayText follows DisplayFormat and Text follows EditFormat. From 1234567.891 these give
  // "1,234,567.89" and "1234567.9".
  EXPECT_EQ(f->DisplayText(), "1,234,567.89");
  EXPECT_EQ(f->Text(), "1234567.9");
  auto* d = static_cast<TDateTimeField*>(F("DT"));
  d->SetAsDateTime(EncodeDateTime(2021, 2, 3, 4, 5, 6, 0));
  d->SetDisplayFormat("yyyy-mm-dd hh:nn");
  EXPECT_EQ(d->DisplayText(), "2021-02-03 04:05");
  EXPECT_EQ(d->Text(), "2/3/2021 4:05:06 AM") << "editing ignores the display format";
  auto* b = static_cast<TBooleanField*>(F("BO"));
  // The text before the semicolon stands for true and the text after it for false.
  b->SetDisplayValues("Yes;No");
  b->SetAsString("n");
  EXPECT_FALSE(b->AsBoolean());
  EXPECT_EQ(b->DisplayText(), "No");
  // 3 is the length of "Yes", the longer of the two display texts.
  EXPECT_EQ(b->DisplayWidth(), 3);
  // Date fields keep no time, time fields no day.
  F("D")->SetAsDateTime(EncodeDateTime(2021, 2, 3, 4, 5, 6, 0));
  // The 4:05:06 time part is dropped and only the day remains.
  EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(2021, 2, 3));
  F("T")->SetAsDateTime(EncodeDateTime(2021, 2, 3, 4, 5, 6, 0));
  // A time is a fraction of a day, so it is compared with a tolerance rather than exactly.
  EXPECT_NEAR(F("T")->AsDateTime(), EncodeTime(4, 5, 6, 0), 1e-9);
}

TEST_F(FieldValues, AccessorsConvertBetweenTypes) {
  F("I")->SetAsFloat(2.5);
  EXPECT_EQ(F("I")->AsInteger(), 2) << "rounded half to even";
  F("S")->SetAsInteger(12);
  EXPECT_EQ(F("S")->AsInteger(), 12);
  F("S")->SetAsBoolean(true);
  // A boolean stored in a string field is written as "T", which AsBoolean then reads back as true.
  EXPECT_EQ(F("S")->AsString(), "T");
  EXPECT_TRUE(F("S")->AsBoolean());
  F("B")->SetAsFloat(1.23456);
  // Scaled holds the value times 10000: 1.23456 rounds to 1.2346, which is 12346.
  EXPECT_EQ(F("B")->AsCurrency().Scaled, 12346);
  // A Scaled value of -15000 is -1.5 in the same four-decimal scaling.
  F("FB")->SetAsCurrency(Currency{-15000});
  EXPECT_EQ(F("FB")->AsString(), "-1.5");
  // A variant field keeps the type of the variant it receives.
  F("V")->SetValue(TVariant(7));
  EXPECT_EQ(F("V")->Value().VarType(), varInteger);
  // An integer field parses a string variant.
  F("I")->SetValue(TVariant("9"));
  EXPECT_EQ(F("I")->AsInteger(), 9);
  F("I")->SetValue(TVariant::Null());
  EXPECT_TRUE(F("I")->IsNull());
  // The cast to void discards the result; only the throw matters here.
  try {
    (void)F("BO")->AsFloat();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Cannot access field 'BO' as type Float");
  }
}

TEST_F(FieldValues, OnGetTextOnSetTextAndOnValidateTakePart) {
  class THandlers : public TComponent {
   public:
    THandlers() : TComponent(nullptr) {}
    // The display flag picks the opening bracket, so DisplayText gives "<ABC>" and Text gives
    // "[ABC>".
    void GetText(TField* f, String& text, bool display) { text = (display ? "<" : "[") + f->AsString() + ">"; }
    // Going through SetAsString means the upper-cased value still passes through OnValidate.
    void SetText(TField* f, const String& text) { f->SetAsString(UpperCase(text)); }
    void Validate(TField* f) {
      Seen = f->AsString();
      // Throwing from OnValidate is how a value gets refused.
      if (f->AsString() == "BAD") throw EDatabaseError("rejected");
    }
    String Seen;
  } h;
  TField* s = F("S");
  s->OnGetText.SetMethod(MakeMethod<&THandlers::GetText>(&h));
  s->OnSetText.SetMethod(MakeMethod<&THandlers::SetText>(&h));
  s->OnValidate.SetMethod(MakeMethod<&THandlers::Validate>(&h));
  // The order is OnSetText, then SetAsString, then OnValidate, which is why Seen holds "ABC" and
  // not "abc".
  s->SetText("abc");
  EXPECT_EQ(h.Seen, "ABC") << "OnValidate sees the new value";
  EXPECT_EQ(s->AsString(), "ABC");
  EXPECT_EQ(s->DisplayText(), "<ABC>");
  EXPECT_EQ(s->Text(), "[ABC>");
  // "bad" is upper-cased to "BAD", which Validate rejects.
  EXPECT_THROW(s->SetText("bad"), EDatabaseError);
  EXPECT_EQ(s->AsString(), "ABC") << "a rejected value is not stored";
}

TEST(FieldClasses, TheFieldsEditorListHasTheThirtyOneClassesInOrder) {
  RegisterDBTestClasses();
  const std::vector<String> names = {
      "TStringField",  "TIntegerField",    "TSmallintField",  "TWordField",     "TFloatField",
      "TCurrencyField", "TBCDField",       "TFMTBCDField",    "TBooleanField",  "TDateField",
      "TVarBytesField", "TBytesField",     "TTimeField",      "TDateTimeField", "TSQLTimeStampField",
      "TBlobField",    "TMemoField",       "TGraphicField",   "TAutoIncField",  "TLargeintField",
      "TADTField",     "TArrayField",      "TDataSetField",   "TReferenceField", "TAggregateField",
      "TWideStringField", "TVariantField", "TGuidField",      "TInterfaceField", "TIDispatchField",
      "TWideMemoField"};
  // ASSERT stops the test here, so the loop never indexes past a shorter list.
  ASSERT_EQ(FieldClassList().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(FieldClassList()[i]->ClassName, names[i]);
    // Looking a class up by name must return the same class object the list holds.
    EXPECT_EQ(GetClass(names[i]), FieldClassList()[i]) << "registered for streaming";
    // The field has no owner, so unique_ptr is its only owner and frees it.
    std::unique_ptr<TComponent> f(FieldClassList()[i]->NewComponent(nullptr));
    EXPECT_NE(dynamic_cast<TField*>(f.get()), nullptr);
  }
}

TEST(FieldClasses, EachTypeHasItsClassAndSizeRule) {
  struct Case {
    TFieldType Type;
    const char* Class;
    bool AcceptsSizeOne;
  };
  // ftFixedChar shares TStringField with ftString. The third column says whether the class accepts
  // a size of 1, which holds only for the sized kinds.
  const Case cases[] = {
      {ftString, "TStringField", true},      {ftInteger, "TIntegerField", false},
      {ftSmallint, "TSmallintField", false}, {ftWord, "TWordField", false},
      {ftBoolean, "TBooleanField", false},   {ftFloat, "TFloatField", false},
      {ftCurrency, "TCurrencyField", false}, {ftBCD, "TBCDField", true},
      {ftDate, "TDateField", false},         {ftTime, "TTimeField", false},
      {ftDateTime, "TDateTimeField", false}, {ftBytes, "TBytesField", true},
      {ftVarBytes, "TVarBytesField", true},  {ftAutoInc, "TAutoIncField", false},
      {ftBlob, "TBlobField", true},          {ftMemo, "TMemoField", true},
      {ftGraphic, "TGraphicField", true},    {ftFixedChar, "TStringField", true},
      {ftWideString, "TWideStringField", true}, {ftLargeint, "TLargeintField", false},
      {ftADT, "TADTField", false},           {ftArray, "TArrayField", true},
      {ftReference, "TReferenceField", true}, {ftDataSet, "TDataSetField", false},
      {ftVariant, "TVariantField", false},   {ftInterface, "TInterfaceField", false},
      {ftIDispatch, "TIDispatchField", false}, {ftGuid, "TGuidField", false},
      {ftTimeStamp, "TSQLTimeStampField", false}, {ftFMTBcd, "TFMTBCDField", true},
      {ftWideMemo, "TWideMemoField", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FieldTypeName(c.Type));
    TClass cls = DefaultFieldClass(c.Type);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName, c.Class);
    EXPECT_EQ(FieldClassAcceptsSize(cls, 1), c.AcceptsSizeOne);
  }
  // ftCursor has no field class, so the lookup returns nullptr.
  EXPECT_EQ(DefaultFieldClass(ftCursor), nullptr);
  EXPECT_EQ(FieldTypeName(ftWideString), "WideString");
}

TEST(FieldClasses, TheFloatFieldPublishesItsCurrencyFlagInLowerCase) {
  RegisterDBTestClasses();
  // TFloatField publishes the name in lower case, while TBCDField on the line after uses
  // "Currency".
  EXPECT_NE(GetPropInfo(TFloatField::StaticClass(), "currency"), nullptr);
  EXPECT_EQ(GetPropInfo(TFloatField::StaticClass(), "currency")->Name, "currency");
  EXPECT_EQ(GetPropInfo(TBCDField::StaticClass(), "Currency")->Name, "Currency");
  // The default of 1 for TCurrencyField means the flag starts out true.
  EXPECT_EQ(GetPropInfo(TCurrencyField::StaticClass(), "currency")->Default, 1);
  EXPECT_EQ(GetPropInfo(TIntegerField::StaticClass(), "Alignment")->Default, taRightJustify);
  EXPECT_EQ(GetPropInfo(TField::StaticClass(), "KeyFields")->PropType()->Kind, tkWString);
  EXPECT_EQ(GetPropInfo(TMemoField::StaticClass(), "BlobType")->PropType()->Name, "TBlobType");
}

TEST(FormatFloat, FormatStringsAsNumericFieldsUseThem) {
  struct Case {
    const char* Format;
    double Value;
    const char* Text;
  };
  // Semicolons split a format into positive, negative and zero sections. The negative section adds
  // no minus sign, so -1234 gives "($1,234)". "#" drops digits that are not needed, as in ".5".
  // "E+" always writes the exponent sign, while "E-" writes it only when negative, as in "1.2E-3".
  // Quoted text is copied as it stands.
  const Case cases[] = {
      {"", 1234.5, "1234.5"},
      {"0", 1234.4, "1234"},
      {"0", 1234.5, "1235"},
      {"0.00", 3.14159, "3.14"},
      {"#.##", 0.5, ".5"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"$#,##0;($#,##0)", -1234, "($1,234)"},
      {"0.00;-0.00;'zero'", 0, "zero"},
      {"000", 7, "007"},
      {"0.0##", 1.5, "1.5"},
      {"0.0##", 1.23456, "1.235"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.0E-0", 0.00123, "1.2E-3"},
      {"0 'kg'", 12, "12 kg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(DBFormatFloat(c.Format, c.Value), c.Text);
  }
}

// ---- Persistent fields ---------------------------------------------------------------

const char* const kModule =
    "object TestModule1: TTestModule\n"
    "  object Table1: TMemDataSet\n"
    "    OnCalcFields = Table1CalcFields\n"
    "    Left = 16\n"
    "    Top = 8\n"
    "    object Table1ID: TIntegerField\n"
    "      FieldName = 'ID'\n"
    "    end\n"
    "    object Table1Name: TStringField\n"
    "      DisplayLabel = 'Full name'\n"
    "      DisplayWidth = 12\n"
    "      FieldName = 'Name'\n"
    "      Required = True\n"
    "      Size = 30\n"
    "    end\n"
    "    object Table1Salary: TFloatField\n"
    "      FieldName = 'Salary'\n"
    "      DisplayFormat = '#,##0.00'\n"
    "      currency = True\n"
    "    end\n"
    "    object Table1Double: TFloatField\n"
    "      FieldKind = fkCalculated\n"
    "      FieldName = 'Double'\n"
    "      Calculated = True\n"
    "    end\n"
    "    object Table1DeptTitle: TStringField\n"
    "      FieldKind = fkLookup\n"
    "      FieldName = 'DeptTitle'\n"
    "      LookupDataSet = Depts\n"
    "      LookupKeyFields = 'ID'\n"
    "      LookupResultField = 'Title'\n"
    "      KeyFields = 'Dept'\n"
    "      Size = 30\n"
    "      Lookup = True\n"
    "    end\n"
    "    object Table1Dept: TIntegerField\n"
    "      FieldName = 'Dept'\n"
    "      Visible = False\n"
    "    end\n"
    "  end\n"
    "  object Depts: TMemDataSet\n"
    "    Left = 80\n"
    "    Top = 8\n"
    "  end\n"
    "end\n";

TEST(PersistentFields, StreamWithTheirDataSetAndComeBackBound) {
  RegisterDBTestClasses();
  TTestModule module(nullptr);
  // The module text creates Table1, its six fields and Depts, all owned by the module.
  ReadFromText(kModule, &module);
  auto* table = static_cast<TMemDataSet*>(module.FindComponent("Table1"));
  auto* depts = static_cast<TMemDataSet*>(module.FindComponent("Depts"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->FieldCount(), 6);
  // The owner is the module and not the data set, which is how the fields were read from the
  // module text.
  EXPECT_EQ(table->Fields()[1]->Owner(), &module) << "persistent fields belong to the module";
  EXPECT_EQ(table->Fields()[1]->DisplayLabel(), "Full name");
  EXPECT_EQ(table->Fields()[3]->FieldKind(), fkCalculated);
  // Depts appears after Table1 in the text, so this reference can only be filled in once reading
  // has finished.
  EXPECT_EQ(table->Fields()[4]->LookupDataSet(), depts) << "reference fixed up after reading";
  // The text must match exactly, so kModule has to list properties in the order and form the
  // writer uses.
  EXPECT_EQ(StreamToText(&module), kModule) << "written back unchanged";

  // The fields work once the data set opens.
  FillPeople(*table);
  FillDepts(*depts);
  table->Open();
  // Persistent fields were present, so the data set did not build default fields.
  EXPECT_FALSE(table->DefaultFields());
  // The lookup goes through Dept into Depts to fetch Title.
  EXPECT_EQ(table->FieldByName("DeptTitle")->AsString(), "Sales");
  // 2000 is twice the salary of 1000 shown on the next line. The handler comes from the module,
  // named in the OnCalcFields line of the text.
  EXPECT_DOUBLE_EQ(table->FieldByName("Double")->AsFloat(), 2000.0) << "OnCalcFields bound to the module";
  EXPECT_EQ(table->FieldByName("Salary")->DisplayText(), "1,000.00");
  table->Close();
  EXPECT_EQ(table->FieldCount(), 6) << "persistent fields stay when the data set closes";

  // A persistent field whose column is missing stops the open.
  table->Columns.erase(table->Columns.begin() + 2);
  // Each row loses the same cell, so the rows still match the column list.
  for (auto& row : table->Table) row.erase(row.begin() + 2);
  try {
    table->Open();
    FAIL();
  } catch (EDatabaseError& e) {
    // The message names the field by its DisplayLabel, and the missing column is Name.
    EXPECT_EQ(e.Message(), "Table1: Field 'Full name' not found");
  }
  // The failed open leaves the data set closed.
  EXPECT_FALSE(table->Active());
}

TEST(PersistentFields, ATypeThatDoesNotFitTheColumnStopsTheOpen) {
  RegisterDBTestClasses();
  TTestModule module(nullptr);
  auto* table = new TMemDataSet(&module);
  table->SetName("T");
  FillPeople(*table);
  auto* f = new TDateField(&module);
  // Name is filled as text by FillPeople, so a date field bound to it does not fit the column.
  f->SetFieldName("Name");
  f->SetDataSet(table);
  EXPECT_THROW(table->Open(), EDatabaseError);
}

TEST(PersistentFields, FieldsLeaveTheDataSetWhenFreedAndGoWithIt) {
  RegisterDBTestClasses();
  TTestModule module(nullptr);
  auto* table = new TMemDataSet(&module);
  FillPeople(*table);
  auto* a = new TIntegerField(&module);
  a->SetFieldName("ID");
  a->SetDataSet(table);
  auto* b = new TStringField(&module);
  b->SetFieldName("Name");
  b->SetDataSet(table);
  // b was attached second, so it sits at index 1 until SetIndex moves it to the front.
  EXPECT_EQ(b->Index(), 1);
  b->SetIndex(0);
  EXPECT_EQ(table->Fields()[0], b);
  // A second field named "Name" is refused. The catch deletes dup so the module is not left owning
  // a stray field, then rethrows so EXPECT_THROW still sees the error.
  EXPECT_THROW(
      {
        auto* dup = new TStringField(&module);
        try {
          dup->SetFieldName("Name");
          dup->SetDataSet(table);
        } catch (...) {
          delete dup;
          throw;
        }
      },
      EDatabaseError);
  table->Open();
  // A field cannot be renamed while its data set is open.
  EXPECT_THROW(b->SetFieldName("Other"), EDatabaseError) << "not while open";
  // Deleting a field takes it out of the field list, leaving one field.
  delete a;
  EXPECT_FALSE(table->Active()) << "freeing a field closes its data set";
  EXPECT_EQ(table->FieldCount(), 1);
  Integer before = module.ComponentCount();
  delete table;
  // Two components go: the data set and its one remaining field, b.
  EXPECT_EQ(module.ComponentCount(), before - 2) << "the data set takes its fields with it";
}

TEST(DataSetDesigner, BracketsStructuralChangesAndHearsDataEvents) {
  RegisterDBTestClasses();
  class TLogDesigner : public TDataSetDesigner {
   public:
    using TDataSetDesigner::TDataSetDesigner;
    // Records every data event so the test can look for the field list change afterwards.
    void DataEvent(TDataEvent event, std::intptr_t) override { Events.push_back(event); }
    std::vector<TDataEvent> Events;
  };
  TTestModule module(nullptr);
  auto* table = new TMemDataSet(&module);
  FillPeople(*table);
  // Constructing the designer attaches it to the data set, as the next line checks.
  auto* designer = new TLogDesigner(table);
  EXPECT_EQ(table->Designer(), designer);
  table->Open();
  table->SetRecNo(1);
  // BeginDesign closes the open data set so its structure can change.
  designer->BeginDesign();
  EXPECT_FALSE(table->Active());
  // Add persistent fields from the definitions while closed.
  table->FieldDefs().Update();
  ASSERT_EQ(table->FieldDefs().Count(), 4);
  for (const char* n : {"ID", "Salary"}) {
    // CreateField gives each field the module as owner and binds it to the data set that owns the
    // definitions.
    TField* f = table->FieldDefs().Find(n)->CreateField(&module);
    f->SetName(String("Table") + n);
  }
  // EndDesign reopens the data set that BeginDesign closed.
  designer->EndDesign();
  EXPECT_TRUE(table->Active());
  // Only the two fields created here exist, not all four columns.
  EXPECT_EQ(table->FieldCount(), 2);
  EXPECT_EQ(table->FieldByName("Salary")->AsFloat(), 1000.0);
  EXPECT_NE(std::find(designer->Events.begin(), designer->Events.end(), deFieldListChange),
            designer->Events.end());
  delete table;  // frees its designer
  SUCCEED();
}

TEST(FieldDefs, DefinitionsAreNamedUniquelyAndFoundWithoutRegardToCase) {
  RegisterDBTestClasses();
  TMemDataSet ds(nullptr);
  ds.SetName("DS");
  // Code is given a size of 8 and marked required, which the Required check below relies on.
  ds.FieldDefs().Add("Code", ftString, 8, true);
  ds.FieldDefs().Add("Qty", ftInteger);
  // "code" clashes with "Code", because names are compared without regard to case.
  EXPECT_THROW(ds.FieldDefs().Add("code", ftInteger), EDatabaseError);
  // Definitions are numbered from 1 in the order they were added, so Qty is 2.
  EXPECT_EQ(ds.FieldDefs().Find("QTY")->FieldNo(), 2);
  EXPECT_TRUE(ds.FieldDefs().Find("Code")->Required());
  try {
    // Find throws for an unknown name instead of returning null.
    ds.FieldDefs().Find("Nope");
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "DS: Field 'Nope' not found");
  }
  EXPECT_EQ(ds.FieldDefs().Find("Code")->FieldClass(), TStringField::StaticClass());
  // AddFieldDef returns an empty definition to be filled in by the setters that follow.
  TFieldDef* def = ds.FieldDefs().AddFieldDef();
  def->SetName("Sub");
  def->SetDataType(ftADT);
  def->ChildDefs()->Add("Part", ftInteger);
  // The 4 definitions are Code, Qty, Sub and Part, the child of Sub.
  EXPECT_EQ(ds.FieldDefList().size(), 4u) << "nested definitions included";
  EXPECT_EQ(def->ChildDefs()->Items(0)->ParentDef(), def);
  // A nested collection reports the same data set as its parent.
  EXPECT_EQ(def->ChildDefs()->DataSet(), &ds);
}

}  // namespace
