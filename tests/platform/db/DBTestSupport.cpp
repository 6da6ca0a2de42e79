/*
 * Implements the data-access test helpers: class registrations for the in-memory data set and the
 * test module, the calculated-field handler, the streaming round trip and the two fixed tables.
 * Both StreamToText and ReadFromText go through a binary memory stream that is rewound before it
 * is read, so a test can compare or edit the text form of a root and read it back into live
 * components.
 */
#include "tests/platform/db/DBTestSupport.h"

#include "platform/db/DBRegister.h"
#include "platform/rtl/StdTypes.h"

// Publishes these properties so streaming can write and read them. Through AfterScroll and
// OnCalcFields, form text can name handlers such as Table1CalcFields.
IMPLEMENT_CLASS(TMemDataSet) {
  b.Prop<&TDataSet::Active, &TDataSet::SetActive>("Active", TypeInfo_Boolean).Default(false);
  b.Prop<&TDataSet::Filter, &TDataSet::SetFilter>("Filter", TypeInfo_String);
  b.Prop<&TDataSet::Filtered, &TDataSet::SetFiltered>("Filtered", TypeInfo_Boolean).Default(false);
  b.Prop<&TDataSet::AfterScroll, &TDataSet::AfterScroll>("AfterScroll", TypeInfo_TDataSetNotifyEvent);
  b.Prop<&TDataSet::OnCalcFields, &TDataSet::OnCalcFields>("OnCalcFields", TypeInfo_TDataSetNotifyEvent);
}

// Fills "Double" only when the data set has such a field. For example, Ann's Salary of 1000 gives
// 2000, and Dee's 2500.5 gives 5001.
void TTestModule::Table1CalcFields(TDataSet* dataSet) {
  if (TField* f = dataSet->FindField("Double"))
    f->SetAsFloat(dataSet->FieldByName("Salary")->AsFloat() * 2);
}

// Publishing the handlers by name lets the reader bind event names in the text to these methods.
IMPLEMENT_CLASS(TTestModule) {
  b.Method<&TTestModule::Table1CalcFields>("Table1CalcFields", TypeInfo_TDataSetNotifyEvent);
  b.Method<&TTestModule::Table1AfterScroll>("Table1AfterScroll", TypeInfo_TDataSetNotifyEvent);
}

// The database classes are registered first, then the two test classes, so the reader can find all
// of them by class name.
void RegisterDBTestClasses() {
  RegisterDBClasses();
  RegisterClasses({TMemDataSet::StaticClass(), TTestModule::StaticClass()});
}

String StreamToText(TComponent* root) {
  TMemoryStream bin;
  WriteComponentToStream(bin, root);
  bin.SetPosition(0);
  TStringStream text(String{});
  ObjectBinaryToText(bin, text);
  return text.DataString();
}

void ReadFromText(const String& text, TComponent* root) {
  TStringStream in(text);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TReader reader(bin, 4096);
  reader.ReadRootComponent(root);
}

void FillPeople(TMemDataSet& ds) {
  // Cid's Salary is Null. The Dept values 10, 20 and 30 all appear as IDs in FillDepts, so every
  // person has a matching department.
  ds.Columns = {{"ID", ftInteger}, {"Dept", ftInteger}, {"Name", ftString, 20}, {"Salary", ftFloat}};
  ds.Table = {
      {TVariant(1), TVariant(10), TVariant("Ann"), TVariant(1000.0)},
      {TVariant(2), TVariant(20), TVariant("Bob"), TVariant(1500.0)},
      {TVariant(3), TVariant(10), TVariant("Cid"), TVariant::Null()},
      {TVariant(4), TVariant(30), TVariant("Dee"), TVariant(2500.5)},
      {TVariant(5), TVariant(20), TVariant("eve"), TVariant(700.0)},
  };
}

void FillDepts(TMemDataSet& ds) {
  ds.Columns = {{"ID", ftInteger}, {"Title", ftString, 30}};
  ds.Table = {{TVariant(10), TVariant("Sales")}, {TVariant(20), TVariant("Support")},
              {TVariant(30), TVariant("Research")}};
}
