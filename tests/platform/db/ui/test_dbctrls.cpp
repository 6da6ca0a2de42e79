// The data-aware controls on a SQLite database: text, edit, image,
// navigator, lookup list and combo boxes; and their form-file round trip.
#include <gtest/gtest.h>

#include "platform/db/DBRegister.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ui/DBCtrls.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/db/ui/DBCtrlsStd.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "tests/platform/db/SqlTestSupport.h"

namespace {

// Each fixture holds two closed tables, customer and orders, each with its own data source, all
// owned by the form.
class DBCtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDBClasses();
    RegisterDBControls();
    Application->Initialize();
    ModalSeam::Clear();
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 480, 320);
    Customers = Table("customer");
    Orders = Table("orders");
    CustomerSource = Source(Customers);
    OrderSource = Source(Orders);
  }
  void TearDown() override {
    delete Form;
    TestInput::Flush();
    ModalSeam::Clear();
  }
  // UTF8Decode turns the narrow name into the string type SetTableName takes; the table stays
  // closed until a test opens it.
  TADOTable* Table(const char* name) {
    auto* t = new TADOTable(Form);
    t->SetConnection(&Db.Connection());
    t->SetTableName(UTF8Decode(name));
    return t;
  }
  TDataSource* Source(TDataSet* ds) {
    auto* s = new TDataSource(Form);
    s->SetDataSet(ds);
    return s;
  }
  // Creates a control of type T owned by and parented to the form at (x, y), keeping the default
  // size of T.
  template <class T>
  T* Place(Integer x, Integer y) {
    auto* c = new T(Form);
    c->SetParent(Form);
    c->SetLeft(x);
    c->SetTop(y);
    return c;
  }
  void Show() {
    Form->Show();
    TestInput::Flush();
  }

  TSqliteDb Db;
  TForm* Form = nullptr;
  TADOTable* Customers = nullptr;
  TADOTable* Orders = nullptr;
  TDataSource* CustomerSource = nullptr;
  TDataSource* OrderSource = nullptr;
};

TEST_F(DBCtrlsTest, TextShowsTheFieldOfTheCurrentRecord) {
  auto* text = Place<TDBText>(8, 8);
  text->SetDataSource(CustomerSource);
  text->SetDataField("name");
  Customers->Open();
  Show();
  EXPECT_EQ(text->FieldText(), "Ann");
  Customers->Next();
  EXPECT_EQ(text->FieldText(), "Bob");
  Customers->Close();
  // Closing the data set leaves no field to read, so the text becomes empty.
  EXPECT_EQ(text->FieldText(), "");
}

TEST_F(DBCtrlsTest, EditShowsEditsAndPostsItsField) {
  auto* edit = Place<TDBEdit>(8, 8);
  auto* other = Place<TDBEdit>(8, 40);
  edit->SetDataSource(CustomerSource);
  edit->SetDataField("city");
  other->SetDataSource(CustomerSource);
  other->SetDataField("name");
  Customers->Open();
  Show();
  // The first customer's city is Oslo, so the edit starts with that text.
  EXPECT_EQ(edit->Text(), "Oslo");
  edit->SetFocus();
  TestInput::Flush();
  // The first typed key of a browsing data set switches it to dsEdit before the text changes.
  TestInput::Type(edit, "Bergen");
  EXPECT_EQ(Customers->State(), dsEdit) << "typing puts the record into edit mode";
  EXPECT_TRUE(edit->Modified());
  other->SetFocus();  // leaving the edit writes the field
  TestInput::Flush();
  // The field now holds the new value, but the database keeps Oslo until Post.
  EXPECT_EQ(Customers->FieldByName("city")->AsString(), "Bergen");
  Customers->Post();
  EXPECT_EQ(Db.QueryText("select city from customer where id = 1"), "Bergen");
  Customers->Next();
  EXPECT_EQ(edit->Text(), "Rome") << "follows the current record";
  // A read-only data set keeps the text as it is.
  Customers->Close();
  Customers->SetLockType(ltReadOnly);
  Customers->Open();
  edit->SetFocus();
  TestInput::Flush();
  // On a read-only data set the key is refused: the state stays dsBrowse and the text does not
  // change.
  TestInput::Type(edit, "X");
  EXPECT_EQ(Customers->State(), dsBrowse);
  EXPECT_EQ(edit->Text(), "Bergen") << "unchanged";
}

TEST_F(DBCtrlsTest, TheNavigatorEnablesItsButtonsByStateAndRunsThem) {
  auto* nav = Place<TDBNavigator>(8, 8);
  nav->SetDataSource(CustomerSource);
  // Button state is checked before Show, so enabling depends only on the data set and not on
  // painting.
  EXPECT_FALSE(nav->ButtonEnabled(nbNext)) << "nothing is enabled while the data set is closed";
  Customers->Open();
  Show();
  // One row per button: whether it is enabled on the first record, on the last record, and while a
  // record is being edited.
  struct Expect {
    TNavigateBtn Button;
    bool AtFirst, AtLast, Editing;
  };
  // For example, the nbFirst row {false, true, true} means it is disabled on record 1 but enabled
  // on the last record and during an edit.
  const Expect table[] = {
      {nbFirst, false, true, true},   {nbPrior, false, true, true},  {nbNext, true, false, true},
      {nbLast, true, false, true},    {nbInsert, true, true, true},  {nbDelete, true, true, true},
      {nbEdit, true, true, false},    {nbPost, false, false, true},  {nbCancel, false, false, true},
      {nbRefresh, true, true, false},
  };
  auto check = [&](int column) {
    for (const Expect& e : table) {
      // column 0, 1 and 2 select the AtFirst, AtLast and Editing flag of each row.
      bool expected = column == 0 ? e.AtFirst : column == 1 ? e.AtLast : e.Editing;
      EXPECT_EQ(nav->ButtonEnabled(e.Button), expected) << "button " << e.Button << " case " << column;
    }
  };
  check(0);
  Customers->Last();
  check(1);
  // Prior comes before Edit so the edit happens away from both ends; while editing, Edit and
  // Refresh turn off and Post and Cancel turn on.
  Customers->Prior();
  Customers->Edit();
  check(2);
  // Cancel returns the set to browse before the clicks below.
  Customers->Cancel();
  // Clicks run the buttons.
  auto click = [&](TNavigateBtn b) {
    // Each click lands on the centre of the button's rect in navigator coordinates.
    TRect r = nav->ButtonRect(b);
    TestInput::Click(nav, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  };
  click(nbFirst);
  EXPECT_EQ(Customers->RecNo(), 1);
  click(nbNext);
  click(nbNext);
  // From record 1, two Next clicks reach record 3.
  EXPECT_EQ(Customers->RecNo(), 3);
  click(nbEdit);
  EXPECT_EQ(Customers->State(), dsEdit);
  // The field is changed in code while the set is in dsEdit; clicking Post writes it to row id 3.
  Customers->FieldByName("city")->SetAsString("Lima");
  click(nbPost);
  EXPECT_EQ(Db.QueryText("select city from customer where id = 3"), "Lima");
  // Delete asks for confirmation through ModalSeam, so the queued result answers the dialog:
  // mrCancel keeps the record and mrOk deletes it.
  ModalSeam::QueueResult(mrCancel);
  click(nbDelete);
  EXPECT_EQ(Customers->RecordCount(), 3) << "deleting asks first";
  ModalSeam::QueueResult(mrOk);
  click(nbDelete);
  EXPECT_EQ(Customers->RecordCount(), 2);
  // Hidden buttons take no room.
  nav->SetVisibleButtons({nbPrior, nbNext});
  // A hidden button gets an empty rect, and the two visible buttons share the width, so Next ends
  // at the right edge of the client area.
  EXPECT_TRUE(nav->ButtonRect(nbFirst).IsEmpty());
  EXPECT_EQ(nav->ButtonRect(nbNext).Right, nav->ClientWidth());
  EXPECT_EQ(nav->ButtonHint(nbNext), "Next record");
}

// The field customer_id of orders is the data, and customers supply the list, matched on id and
// shown by name.
TEST_F(DBCtrlsTest, ALookupListBoxShowsTheListAndSetsTheKey) {
  auto* list = Place<TDBLookupListBox>(8, 8);
  list->SetDataSource(OrderSource);
  list->SetDataField("customer_id");
  list->SetListSource(CustomerSource);
  list->SetKeyField("id");
  list->SetListField("name");
  Customers->Open();
  Orders->Open();
  Show();
  ASSERT_EQ(list->ItemCount(), 3);
  EXPECT_EQ(list->ItemText(1), "Bob");
  // ItemIndex follows the current order's customer_id; the first order points at Ann, item 0.
  EXPECT_EQ(list->ItemIndex(), 0) << "the first order belongs to Ann";
  Orders->Last();
  EXPECT_EQ(list->Text(), "Cid");
  // A click one item height down lands on item 1 (Bob), so key 2 is written into customer_id and
  // the orders set enters edit.
  TestInput::Click(list, Point(5, list->ItemHeight() + 2));
  EXPECT_EQ(Orders->State(), dsEdit);
  EXPECT_EQ(Orders->FieldByName("customer_id")->AsInteger(), 2);
  Orders->Post();
  // The last order has id 5, and after Post the database holds Bob's key for it.
  EXPECT_EQ(Db.QueryText("select customer_id from orders where id = 5"), "2");
  EXPECT_EQ(Customers->RecNo(), 1) << "reading the list keeps the list data set where it was";
}

TEST_F(DBCtrlsTest, ALookupComboBoxOnALookupFieldChoosesThroughItsDropDown) {
  // Three data fields are declared on orders before the lookup field is added: item is a string of
  // size 40, the others are integers.
  for (const char* n : {"id", "customer_id", "item"}) {
    // The static_cast gives both branches of the conditional the same type, TField*.
    TField* f = String(n) == "item" ? static_cast<TField*>(new TStringField(Form)) : new TIntegerField(Form);
    f->SetFieldName(n);
    if (String(n) == "item") f->SetSize(40);
    f->SetDataSet(Orders);
  }
  // who is a lookup field: its value is the name of the customer whose id equals the order's
  // customer_id.
  auto* who = new TStringField(Form);
  who->SetFieldName("who");
  who->SetFieldKind(fkLookup);
  who->SetLookupDataSet(Customers);
  who->SetKeyFields(u"customer_id");
  who->SetLookupKeyFields(u"id");
  who->SetLookupResultField(u"name");
  who->SetDataSet(Orders);
  auto* combo = Place<TDBLookupComboBox>(8, 8);
  combo->SetDataSource(OrderSource);
  combo->SetDataField("who");
  Orders->Open();
  Show();
  EXPECT_EQ(combo->Text(), "Ann");
  // A click 5 pixels from the right edge hits the drop-down button and opens the list.
  TestInput::Click(combo, Point(combo->Width() - 5, 5));
  ASSERT_TRUE(combo->ListVisible());
  combo->SetFocus();
  // From Ann, two Down keys reach Cid and Return picks it and closes the list, which writes Cid's
  // key, 3, into customer_id.
  TestInput::KeyPress(combo, VK_DOWN);
  TestInput::KeyPress(combo, VK_DOWN);
  TestInput::KeyPress(combo, VK_RETURN);
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(Orders->FieldByName("customer_id")->AsInteger(), 3);
  EXPECT_EQ(combo->Text(), "Cid");
  EXPECT_EQ(who->AsString(), "Cid");
  Orders->Post();
  // The edited record is order id 1, the current order since the set was opened.
  EXPECT_EQ(Db.QueryText("select customer_id from orders where id = 1"), "3");
  // Up and down choose without the list.
  TestInput::KeyPress(combo, VK_UP);
  // Up without the list steps from Cid back to Bob; Cancel then drops that unposted change.
  EXPECT_EQ(combo->Text(), "Bob");
  Orders->Cancel();
}

TEST_F(DBCtrlsTest, AnImageShowsThePictureOfABlobField) {
  // A 6 by 4 bitmap filled red is saved to a stream, and its bytes go into the blob field data.
  TBitmap picture(6, 4);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 6, 4));
  TMemoryStream bytes;
  picture.SaveToStream(bytes);
  TADOTable* notes = Table("note");
  notes->Open();
  notes->Append();
  notes->FieldByName("id")->SetAsInteger(1);
  // The String is built from a pointer and a length, so any zero bytes in the bitmap data are
  // kept.
  notes->FieldByName("data")->SetAsString(String(static_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size())));
  notes->Post();
  auto* image = Place<TDBImage>(8, 8);
  image->SetDataSource(Source(notes));
  image->SetDataField("data");
  // With Stretch on, the picture fills the client area, so the centre pixel must be red.
  image->SetStretch(true);
  Show();
  ASSERT_NE(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->Picture()->Width(), 6);
  EXPECT_EQ(image->Picture()->Height(), 4);
  TBitmap shot(image->Width(), image->Height());
  image->PaintTo(shot.Canvas(), 0, 0);
  // PaintTo draws the whole window, border included, so the insets shift client coordinates into
  // the bitmap.
  TRect ins = image->NonClientInsets();
  EXPECT_EQ(shot.Pixel(ins.Left + image->ClientWidth() / 2, ins.Top + image->ClientHeight() / 2), ColorToRGB(clRed));
}

TEST_F(DBCtrlsTest, ACheckBoxShowsAndSetsBooleanAndTextFields) {
  // Three rows give a true, a false and a null flag.
  Db.Connection().Execute("insert into note(id, flag) values (1, 1), (2, 0), (3, null)");
  TADOTable* notes = Table("note");
  auto* box = Place<TDBCheckBox>(8, 8);
  box->SetCaption("Flag");
  box->SetDataSource(Source(notes));
  box->SetDataField("flag");
  notes->Open();
  Show();
  std::vector<Integer> states;
  // The state is read once per record as the set moves: 1 for checked, 0 for unchecked and 2 for
  // no value.
  for (notes->First(); !notes->Eof(); notes->Next()) states.push_back(box->State());
  EXPECT_EQ(states, (std::vector<Integer>{1, 0, 2})) << "checked, unchecked, no value";
  notes->First();
  // The click on record 1 unchecks it and writes false, which the database then reads as False.
  TestInput::Click(box, Point(5, box->Height() / 2));
  EXPECT_FALSE(box->Checked());
  EXPECT_FALSE(notes->FieldByName("flag")->AsBoolean());
  notes->Post();
  EXPECT_EQ(Db.QueryText("select flag from note where id = 1"), "False");
  // A text field: the first of ValueChecked / ValueUnchecked is written.
  auto* city = Place<TDBCheckBox>(8, 40);
  // ValueChecked holds alternatives separated by ';': Oslo matches it and counts as checked, Rome
  // matches ValueUnchecked and gives state 0, and Toggle writes Oslo, the first checked value.
  city->SetValueChecked("Oslo;OSLO");
  city->SetValueUnchecked("Rome");
  city->SetDataSource(CustomerSource);
  city->SetDataField("city");
  Customers->Open();
  EXPECT_TRUE(city->Checked());
  Customers->Next();
  EXPECT_EQ(city->State(), 0);
  city->Toggle();
  EXPECT_EQ(Customers->FieldByName("city")->AsString(), "Oslo");
}

TEST_F(DBCtrlsTest, AMemoEditsALongTextField) {
  Db.Connection().Execute("insert into note(id, body) values (1, 'first line')");
  TADOTable* notes = Table("note");
  auto* memo = Place<TDBMemo>(8, 8);
  auto* other = Place<TDBEdit>(8, 120);
  memo->SetDataSource(Source(notes));
  memo->SetDataField("body");
  notes->Open();
  Show();
  EXPECT_EQ(memo->Text(), "first line");
  memo->SetFocus();
  TestInput::Flush();
  // Ctrl+End moves the caret to the end of the text, so the typed "!" is appended.
  TestInput::KeyPress(memo, VK_END, {ssCtrl});
  TestInput::Type(memo, "!");
  EXPECT_EQ(notes->State(), dsEdit);
  // Moving focus to the other control writes the memo text into the field, and Post then saves it.
  other->SetFocus();
  TestInput::Flush();
  notes->Post();
  EXPECT_EQ(Db.QueryText("select body from note where id = 1"), "first line!");
}

TEST_F(DBCtrlsTest, ListComboAndRadioGroupChooseAmongTheirItems) {
  Customers->Open();
  auto* list = Place<TDBListBox>(8, 8);
  list->Items()->SetText("Oslo\nRome\nLima");
  list->SetDataSource(CustomerSource);
  list->SetDataField("city");
  auto* combo = Place<TDBComboBox>(140, 8);
  combo->Items()->SetText("Oslo\nRome\nLima");
  combo->SetDataSource(CustomerSource);
  combo->SetDataField("city");
  auto* group = Place<TDBRadioGroup>(8, 120);
  group->SetCaption("City");
  group->Items()->SetText("Oslo\nRome\nLima");
  // Values holds the strings written to the field and Items the captions shown; here both are the
  // same.
  group->Values()->SetText("Oslo\nRome\nLima");
  group->SetDataSource(CustomerSource);
  group->SetDataField("city");
  Show();
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "Oslo");
  EXPECT_EQ(group->ItemIndex(), 0);
  Customers->Next();
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(group->Value(), "Rome");
  // SelectItem writes Lima into the field and starts an edit, and every control bound to city
  // follows it.
  list->SelectItem(2);
  EXPECT_EQ(Customers->FieldByName("city")->AsString(), "Lima");
  EXPECT_EQ(combo->Text(), "Lima") << "every control follows the field";
  EXPECT_EQ(group->ItemIndex(), 2);
  Customers->Post();
  // After the Post, the combo starts a new edit to Oslo, and Cancel returns the field to Lima.
  combo->SelectItem(0);
  EXPECT_EQ(Customers->FieldByName("city")->AsString(), "Oslo");
  Customers->Cancel();
  TRect r = group->ItemRect(0);
  // A click near the left of item 0 picks Oslo; the current record is still the second customer,
  // so after Post the database holds Oslo for id 2.
  TestInput::Click(group, Point(r.Left + 4, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(Customers->FieldByName("city")->AsString(), "Oslo");
  Customers->Post();
  EXPECT_EQ(Db.QueryText("select city from customer where id = 2"), "Oslo");
}

TEST_F(DBCtrlsTest, DataControlsStreamWithTheirPropertiesAndLinks) {
  // Every component needs a name here, because the form text refers to components by name, as
  // DataSource = Src does.
  Form->SetName("Form9");
  CustomerSource->SetName("Src");
  Customers->SetName("Tbl");
  auto* text = Place<TDBText>(8, 8);
  text->SetName("DBText1");
  text->SetDataSource(CustomerSource);
  text->SetDataField("name");
  text->SetAlignment(taRightJustify);
  auto* edit = Place<TDBEdit>(8, 30);
  edit->SetName("DBEdit1");
  edit->SetDataSource(CustomerSource);
  edit->SetDataField("city");
  edit->SetMaxLength(30);
  auto* nav = Place<TDBNavigator>(8, 60);
  nav->SetName("DBNavigator1");
  nav->SetDataSource(CustomerSource);
  nav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
  nav->Hints()->SetText("Start\nBack\nOn\nEnd");
  auto* list = Place<TDBLookupListBox>(8, 90);
  list->SetName("DBLookupListBox1");
  list->SetListSource(CustomerSource);
  list->SetKeyField("id");
  list->SetListField("name");
  // The form is written to binary and then to text inside a lambda, so the temporary streams are
  // freed once the string is returned.
  String first = [&] {
    TMemoryStream bin;
    WriteComponentToStream(bin, Form);
    bin.SetPosition(0);
    TStringStream text(String{});
    ObjectBinaryToText(bin, text);
    return text.DataString();
  }();
  EXPECT_NE(first.find("DataField = 'city'"), String::npos);
  EXPECT_NE(first.find("VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]"), String::npos);
  EXPECT_NE(first.find("Alignment = taRightJustify"), String::npos);
  EXPECT_NE(first.find("ListField = 'name'"), String::npos);
  // Read into a new form and write again: the same text.
  TStringStream in(first);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TForm copy(nullptr);
  TReader reader(bin, 4096);
  reader.ReadRootComponent(&copy);
  auto* edit2 = static_cast<TDBEdit*>(copy.FindComponent("DBEdit1"));
  ASSERT_NE(edit2, nullptr);
  // The data source link is restored by name inside the copy, so it points at the copy's Src and
  // not at the original.
  EXPECT_EQ(edit2->DataSource(), copy.FindComponent("Src"));
  EXPECT_EQ(edit2->MaxLength(), 30);
  TMemoryStream again;
  WriteComponentToStream(again, &copy);
  again.SetPosition(0);
  TStringStream text2(String{});
  ObjectBinaryToText(again, text2);
  // Writing the copy must give the same text, so every property and link survived the round trip.
  EXPECT_EQ(text2.DataString(), first);
}

}  // namespace
