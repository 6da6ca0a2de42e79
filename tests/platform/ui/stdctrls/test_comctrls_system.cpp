// The "System" page classes that stand for facilities this machine lacks:
// the media player, the OLE container and the DDE conversations. They
// stream as form files show them, paint, and report clearly what they
// cannot do; DDE works between conversations of this program.
#include "test_comctrls_support.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/stdctrls/DdeMan.h"
#include "platform/ui/stdctrls/MPlayer.h"
#include "platform/ui/stdctrls/OleCtnrs.h"

namespace {

// Name of a parameterized case, and the object lines placed into the form text.
struct TRoundTripCase {
  const char* Name;
  const char* Objects;
};

// A media player, an OLE container with binary Data, and the four DDE components linked to each
// other; each one must be written back unchanged.
const TRoundTripCase kCases[] = {
    {"MediaPlayer",
     "  object MediaPlayer1: TMediaPlayer\n"
     "    Left = 224\n"
     "    Top = 16\n"
     "    Width = 253\n"
     "    Height = 30\n"
     "    EnabledButtons = [btPlay, btPause, btStop]\n"
     "    VisibleButtons = [btPlay, btPause, btStop, btEject]\n"
     "    AutoOpen = True\n"
     "    DeviceType = dtWaveAudio\n"
     "    FileName = 'sound.wav'\n"
     "    Visible = False\n"
     "    TabOrder = 0\n"
     "    OnClick = MediaPlayer1Click\n"
     "    OnNotify = MediaPlayer1Notify\n"
     "  end\n"},
    {"OleContainerWithData",
     "  object OleContainer1: TOleContainer\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 121\n"
     "    Height = 121\n"
     "    AutoActivate = aaManual\n"
     "    Caption = 'OleContainer1'\n"
     "    SizeMode = smStretch\n"
     "    TabOrder = 0\n"
     "    Data = {\n"
     "      4C0000000100000000000000FF01020304}\n"
     "  end\n"},
    {"DdeComponents",
     "  object DdeClientConv1: TDdeClientConv\n"
     "    ConnectMode = ddeManual\n"
     "    FormatChars = True\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    LinkInfo = (\n"
     "      'Service Excel'\n"
     "      'Topic Sheet1')\n"
     "  end\n"
     "  object DdeClientItem1: TDdeClientItem\n"
     "    DdeConv = DdeClientConv1\n"
     "    DdeItem = 'R1C1'\n"
     "    OnChange = DdeClientItem1Change\n"
     "    Left = 40\n"
     "    Top = 8\n"
     "  end\n"
     "  object DdeServerConv1: TDdeServerConv\n"
     "    OnExecuteMacro = DdeServerConv1ExecuteMacro\n"
     "    Left = 72\n"
     "    Top = 8\n"
     "  end\n"
     "  object DdeServerItem1: TDdeServerItem\n"
     "    Lines.Strings = (\n"
     "      'first'\n"
     "      'second')\n"
     "    ServerConv = DdeServerConv1\n"
     "    Left = 104\n"
     "    Top = 8\n"
     "  end\n"},
};

class SystemRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTripCase> {};
TEST_P(SystemRoundTrip, WritesBackWhatItRead) { ExpectRoundTrip(FormText(GetParam().Objects)); }
// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(System, SystemRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return String(info.param.Name); });

TEST_F(ComCtrlsTest, MediaPlayerButtonsSayThereIsNoMediaDevice) {
  auto* mp = Make<TMediaPlayer>();
  // A new media player is 253 by 30.
  EXPECT_EQ(mp->Width(), 253);
  EXPECT_EQ(mp->Height(), 30);
  struct TRec : TObject {
    std::vector<String> Log;
    bool Default = true;
    // Logs the button and sets doDefault from Default, which stays true here, so the post-click
    // also runs.
    void Click(TObject*, TMPBtnType b, bool& doDefault) {
      Log.push_back("click " + std::to_string(static_cast<int>(b)));
      doDefault = Default;
    }
    void Post(TObject*, TMPBtnType b) { Log.push_back("post " + std::to_string(static_cast<int>(b))); }
  } rec;
  mp->OnClick.SetMethod(MakeMethod<&TRec::Click>(&rec));
  mp->OnPostClick.SetMethod(MakeMethod<&TRec::Post>(&rec));
  TestInput::Flush();
  // The first of nine buttons is Play.
  TestInput::Click(mp, {10, 10});
  // Play is button 0: OnClick fires first, then OnPostClick.
  EXPECT_EQ(rec.Log, (std::vector<String>{"click 0", "post 0"}));
  // Carrying out Play fails; ErrorMessage and Error report it, and Open throws EMCIDeviceError.
  EXPECT_NE(mp->ErrorMessage().find("not available on this system"), String::npos) << mp->ErrorMessage();
  EXPECT_NE(mp->Error(), 0);
  EXPECT_THROW(mp->Open(), EMCIDeviceError);
  // Buttons that are not enabled do nothing.
  mp->SetEnabledButtons(TMPButtonSet{TMPBtnType::btStop});
  rec.Log.clear();
  TestInput::Click(mp, {10, 10});
  EXPECT_TRUE(rec.Log.empty());
  // Only visible buttons are laid out, so Stop now takes the left end and Eject the right.
  mp->SetVisibleButtons(TMPButtonSet{TMPBtnType::btStop, TMPBtnType::btEject});
  EXPECT_EQ(mp->ButtonAt({10, 10}), static_cast<Integer>(TMPBtnType::btStop));
  EXPECT_EQ(mp->ButtonAt({mp->Width() - 5, 10}), static_cast<Integer>(TMPBtnType::btEject));
}

TEST_F(ComCtrlsTest, OleContainerKeepsItsDataAndRefusesOleOperations) {
  // kCases[1] is the OLE container fragment.
  auto read = ReadFormText(FormText(kCases[1].Objects));
  ASSERT_TRUE(read->Errors.empty());
  auto* ole = dynamic_cast<TOleContainer*>(read->Form()->FindComponent("OleContainer1"));
  ASSERT_NE(ole, nullptr);
  // The stored Data counts as a loaded object.
  EXPECT_TRUE(ole->HasObject());
  EXPECT_EQ(ole->State(), osLoaded);
  // The hex block holds 17 bytes, and all of them are kept.
  EXPECT_EQ(ole->ObjectData().size(), 17u);
  EXPECT_TRUE(ole->ObjectVerbs().empty());
  EXPECT_FALSE(ole->CanPaste());
  // Inserting an object and running a verb both throw EOleError, and LastError says why.
  EXPECT_THROW(ole->InsertObjectDialog(), EOleError);
  EXPECT_NE(ole->LastError().find("OLE objects are not available"), String::npos);
  EXPECT_THROW(ole->DoVerb(0), EOleError);
  // Destroying the object empties the container, so writing the form leaves out Data.
  ole->DestroyObject();
  EXPECT_EQ(ole->State(), osEmpty);
  EXPECT_EQ(WriteFormText(*read, "TForm1").find("Data = {"), String::npos) << "an empty container writes no data";
}

TEST_F(ComCtrlsTest, DdeConversationsOfThisProgramExchangeData) {
  TForm* f = ShownForm();
  // A server conversation named Prices with the item Gold at 1900; the client links using this
  // program's service name and the conversation's name as the topic.
  auto* server = new TDdeServerConv(f);
  server->SetName("Prices");
  auto* item = new TDdeServerItem(f);
  item->SetName("Gold");
  item->SetServerConv(server);
  item->SetText("1900");
  auto* client = new TDdeClientConv(f);
  auto* citem = new TDdeClientItem(f);
  citem->SetDdeConv(client);
  citem->SetDdeItem("Gold");
  // If linking fails, LastError is printed with the failure.
  ASSERT_TRUE(client->SetLink(DdeServiceName(), "Prices")) << client->LastError();
  EXPECT_TRUE(client->Connected());
  EXPECT_EQ(citem->Text(), "1900") << "the item is fetched on connecting";
  // An advise link: the server item's changes reach the client item.
  struct TCounter : TObject {
    Integer N = 0;
    std::vector<String> Macros;
    void Change(TObject*) { ++N; }
    void Macro(TObject*, TStrings* msg) { Macros.push_back(msg->Strings(0)); }
  } counter;
  citem->OnChange.SetMethod(MakeMethod<&TCounter::Change>(&counter));
  // Setting the server item pushes its text to the client item and fires the client item's
  // OnChange once.
  item->SetText("1950");
  EXPECT_EQ(citem->Text(), "1950");
  EXPECT_EQ(counter.N, 1);
  // Poking changes the server item's text.
  EXPECT_TRUE(client->PokeData("Gold", "2000"));
  EXPECT_EQ(item->Text(), "2000");
  // The macro handler records the first line of each command.
  server->OnExecuteMacro.SetMethod(MakeMethod<&TCounter::Macro>(&counter));
  EXPECT_TRUE(client->ExecuteMacro("[Buy]", false));
  EXPECT_EQ(counter.Macros, (std::vector<String>{"[Buy]"}));
  // Another program's service is not there.
  EXPECT_FALSE(client->SetLink("Excel", "Sheet1"));
  EXPECT_NE(client->LastError().find("not available on this system"), String::npos);
  EXPECT_FALSE(client->Connected());
  // The server going away closes the conversation.
  client->SetLink(DdeServiceName(), "Prices");
  delete server;
  EXPECT_FALSE(client->Connected());
}

TEST_F(ComCtrlsTest, SystemPageDefaults) {
  // Components built on the stack with no owner are freed at the end of the scope.
  TOleContainer ole(nullptr);
  EXPECT_EQ(ole.Width(), 121);
  EXPECT_EQ(ole.Height(), 121);
  // Each listed property must be at its default on a new container.
  for (const char* name : {"AllowInPlace", "AutoActivate", "SizeMode", "BorderStyle", "TabStop"})
    EXPECT_TRUE(IsDefaultPropertyValue(&ole, GetPropInfo(&ole, name))) << name;
  TMediaPlayer mp(nullptr);
  for (const char* name : {"ColoredButtons", "EnabledButtons", "VisibleButtons", "AutoRewind", "DeviceType", "TabStop"})
    EXPECT_TRUE(IsDefaultPropertyValue(&mp, GetPropInfo(&mp, name))) << name;
  TDdeClientConv conv(nullptr);
  EXPECT_FALSE(IsStoredProp(&conv, GetPropInfo(&conv, "DdeService"))) << "service and topic go as LinkInfo";
}

}  // namespace
