// Tab orders read from a form file, given before the later siblings they
// refer to exist, come back out as they were read.
#include <map>
#include <sstream>

#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace {

// The tab order each object of a form text gives, by object name.
std::map<String, String> TabOrders(const String& text) {
  // Keyed by object name, so a later TabOrder for the same name overwrites an earlier one, and
  // objects without a TabOrder line get no entry (Label1 here, for example).
  std::map<String, String> result;
  std::istringstream in(text);
  String line, current;
  while (std::getline(in, line)) {
    // Leading spaces are the nesting indent; they are stripped so headers and properties match at
    // any depth, and blank lines are skipped.
    std::size_t start = line.find_first_not_of(' ');
    if (start == String::npos) continue;
    String body = line.substr(start);
    // For "object EditA: TTestEdit" the colon is at index 12, so substr(7, 5) gives "EditA"; each
    // following TabOrder line is credited to the most recent header, which relies on an object's
    // properties coming before its nested objects.
    if (body.rfind("object ", 0) == 0) current = body.substr(7, body.find(':') - 7);
    // "TabOrder = " is 11 characters, and the value is kept as text, so the comparison below is
    // exact on the written form.
    if (body.rfind("TabOrder = ", 0) == 0) result[current] = body.substr(11);
  }
  return result;
}

TEST_F(UiTest, TabOrdersReadBeforeTheirSiblingsExistAreWrittenBackAsRead) {
  const char* dfm =
      "object Form3: TForm\n"
      "  Left = 10\n  Top = 20\n  Width = 320\n  Height = 240\n"
      "  object Panel1: TTestPanel\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
      "    TabOrder = 0\n"
      "    object EditA: TTestEdit\n      Left = 8\n      Top = 8\n      Width = 80\n      Height "
      "= 21\n"
      "      TabOrder = 2\n    end\n"
      "    object EditB: TTestEdit\n      Left = 8\n      Top = 40\n      Width = 80\n      Height "
      "= 21\n"
      "      TabOrder = 3\n    end\n"
      "    object Label1: TTestGraphic\n      Left = 100\n      Top = 8\n      Width = 40\n      "
      "Height = 20\n"
      "    end\n"
      "    object EditC: TTestEdit\n      Left = 8\n      Top = 72\n      Width = 80\n      Height "
      "= 21\n"
      "      TabOrder = 0\n    end\n"
      "    object EditD: TTestEdit\n      Left = 8\n      Top = 104\n      Width = 80\n      "
      "Height = 21\n"
      "      TabOrder = 1\n    end\n"
      "  end\n"
      "end\n";
  // The text is converted to the binary form and then loaded; each stream is rewound with
  // SetPosition(0) because writing leaves it at the end.
  TMemoryStream text, bin;
  text.WriteBuffer(dfm, static_cast<Int64>(std::strlen(dfm)));
  text.SetPosition(0);
  ObjectTextToBinary(text, bin);
  bin.SetPosition(0);
  auto* f = new TForm(nullptr);
  ReadComponentFromStream(bin, f);

  auto* panel = dynamic_cast<TWinControl*>(f->FindChildControl("Panel1"));
  ASSERT_NE(panel, nullptr);
  std::vector<TWinControl*> tabs;
  // EditA and EditB are read with orders 2 and 3 before EditC and EditD exist, yet the list sorts
  // as C(0), D(1), A(2), B(3); Label1 is a graphic control and is not in the list.
  panel->GetTabOrderList(tabs);
  std::vector<String> names;
  for (TWinControl* c : tabs) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<String>{"EditC", "EditD", "EditA", "EditB"}))
      << "the tab list follows the file";

  // Written back, every control's tab order is the one read.
  TMemoryStream outBin, outText;
  // Saved to binary and converted back to text, so that TabOrders can parse the result the same
  // way it parses the input.
  WriteComponentToStream(outBin, f);
  outBin.SetPosition(0);
  ObjectBinaryToText(outBin, outText);
  String written(static_cast<const char*>(outText.Memory()),
                 static_cast<std::size_t>(outText.Size()));
  std::map<String, String> read = TabOrders(dfm);
  // Panel1 and the four edits give five entries; Form3 and Label1 have no TabOrder line.
  ASSERT_EQ(read.size(), 5u);
  // The whole written text is streamed on failure to show what came out.
  EXPECT_EQ(TabOrders(written), read) << written;

  // Once loaded, setting a tab order moves the control at once.
  auto* editB = dynamic_cast<TWinControl*>(panel->FindChildControl("EditB"));
  ASSERT_NE(editB, nullptr);
  // After loading, SetTabOrder applies at once, so TabOrder reads back 0 without a reload.
  editB->SetTabOrder(0);
  EXPECT_EQ(editB->TabOrder(), 0);
  // The form was made with no owner, so the test deletes it.
  delete f;
}

}  // namespace
