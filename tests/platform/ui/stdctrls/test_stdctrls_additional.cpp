// The "Additional" page and the rest of ExtCtrls: defaults, round trips and
// behaviour of radio groups, images, shapes, bevels, paint boxes, splitters,
// labeled edits, colour boxes, control bars, bitmap and speed buttons, mask
// edits, grids, value list editors, check list boxes and application events.
#include <algorithm>

#include "StdTestSupport.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/AppEvnts.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/CheckLst.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/Grids.h"
#include "platform/ui/stdctrls/Jpeg.h"
#include "platform/ui/stdctrls/Mask.h"
#include "platform/ui/stdctrls/ValEdit.h"
#include "tests/support/CorpusTest.h"

namespace {

// Shared form header with CRLF line ends; Form adds a body and the closing "end".
const char* kHead =
    "object Form1: TForm1\r\n  Left = 192\r\n  Top = 107\r\n  AutoScroll = False\r\n  Caption = "
    "'Form1'\r\n"
    "  ClientHeight = 366\r\n  ClientWidth = 492\r\n  Color = clBtnFace\r\n  Font.Charset = "
    "DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n  Font.Height = -11\r\n  Font.Name = 'MS Sans Serif'\r\n  "
    "Font.Style = []\r\n"
    "  OldCreateOrder = False\r\n  PixelsPerInch = 96\r\n  TextHeight = 13\r\n";

String Form(const String& body) {
  return String(kHead) + body + "end\r\n";
}

// Creates a T owned by parent, places it in parent at (left, top) and leaves width and height at
// T's defaults.
template <class T>
T* Make(TWinControl* parent, Integer left = 0, Integer top = 0) {
  auto* c = new T(parent);
  c->SetParent(parent);
  c->SetLeft(left);
  c->SetTop(top);
  return c;
}

// Counts clicks, check clicks, hints and paints; Hint also records the sender's component name, so
// a test can see which component was served and in what order.
class TAddCounter : public TObject {
 public:
  Integer Clicks = 0, Checks = 0, Hints = 0, Paints = 0;
  std::vector<String> Seen;
  void Click(TObject*) { ++Clicks; }
  void Check(TObject*) { ++Checks; }
  void Hint(TObject* s) {
    ++Hints;
    Seen.push_back(dynamic_cast<TComponent*>(s)->Name());
  }
  void Paint(TObject*) { ++Paints; }
  // Records the hint and then cancels dispatch, so components later in the order do not receive
  // this hint.
  void CancelingHint(TObject* s) {
    Hint(s);
    dynamic_cast<TCustomApplicationEvents*>(s)->CancelDispatch();
  }
};

// ---- Defaults
// ------------------------------------------------------------------------------------------
const TDefaultCase kDefaults[] = {
    {"TRadioGroup", 185, 105,
     "  object RadioGroup1: TRadioGroup\n    Left = 8\n    Top = 16\n    Width = 185\n    Height = "
     "105\n"
     "    Caption = 'RadioGroup1'\n    TabOrder = 0\n  end\n"},
    {"TImage", 105, 105,
     "  object Image1: TImage\n    Left = 8\n    Top = 16\n    Width = 105\n    Height = 105\n  "
     "end\n"},
    {"TShape", 65, 65,
     "  object Shape1: TShape\n    Left = 8\n    Top = 16\n    Width = 65\n    Height = 65\n  "
     "end\n"},
    {"TBevel", 50, 50,
     "  object Bevel1: TBevel\n    Left = 8\n    Top = 16\n    Width = 50\n    Height = 50\n  "
     "end\n"},
    {"TPaintBox", 105, 105,
     "  object PaintBox1: TPaintBox\n    Left = 8\n    Top = 16\n    Width = 105\n    Height = "
     "105\n  end\n"},
    {"TColorBox", 145, 22,
     "  object ColorBox1: TColorBox\n    Left = 8\n    Top = 16\n    Width = 145\n    Height = 22\n"
     "    ItemHeight = 16\n    TabOrder = 0\n  end\n"},
    {"TControlBar", 100, 50,
     "  object ControlBar1: TControlBar\n    Left = 8\n    Top = 16\n    Width = 100\n    Height = "
     "50\n"
     "    TabOrder = 0\n  end\n"},
    {"TBitBtn", 75, 25,
     "  object BitBtn1: TBitBtn\n    Left = 8\n    Top = 16\n    Width = 75\n    Height = 25\n"
     "    Caption = 'BitBtn1'\n    TabOrder = 0\n  end\n"},
    {"TSpeedButton", 23, 22,
     "  object SpeedButton1: TSpeedButton\n    Left = 8\n    Top = 16\n    Width = 23\n    Height "
     "= 22\n  end\n"},
    {"TMaskEdit", 121, 21,
     "  object MaskEdit1: TMaskEdit\n    Left = 8\n    Top = 16\n    Width = 121\n    Height = 21\n"
     "    TabOrder = 0\n    Text = 'MaskEdit1'\n  end\n"},
    {"TStringGrid", 320, 120,
     "  object StringGrid1: TStringGrid\n    Left = 8\n    Top = 16\n    Width = 320\n    Height = "
     "120\n"
     "    TabOrder = 0\n  end\n"},
    {"TDrawGrid", 320, 120,
     "  object DrawGrid1: TDrawGrid\n    Left = 8\n    Top = 16\n    Width = 320\n    Height = "
     "120\n    TabOrder = 0\n  end\n"},
    {"TValueListEditor", 306, 300, nullptr},
    {"TCheckListBox", 121, 97,
     "  object CheckListBox1: TCheckListBox\n    Left = 8\n    Top = 16\n    Width = 121\n    "
     "Height = 97\n"
     "    ItemHeight = 13\n    TabOrder = 0\n  end\n"},
};

// Each row gives a class name, a width and height that match its expected text, and that text or
// nullptr; the shared ControlDefaults test checks every row under a name from DefaultCaseName.
INSTANTIATE_TEST_SUITE_P(Additional, ControlDefaults, ::testing::ValuesIn(kDefaults),
                         DefaultCaseName);

// ---- Round trips
// ---------------------------------------------------------------------------------------
struct TRoundTrip {
  // Name is used as the test name, so each must be unique and a valid identifier.
  const char* Name;
  const char* Body;
};

// The radio group test reads the first row directly, so that row must stay first.
const TRoundTrip kRoundTrips[] = {
    {"RadioGroup",
     "  object RadioGroup1: TRadioGroup\n    Left = 8\n    Top = 8\n    Width = 185\n    Height = "
     "105\n"
     "    Caption = 'Size'\n    Columns = 2\n    ItemIndex = 1\n    Items.Strings = (\n      "
     "'Small'\n      'Medium'\n"
     "      'Large')\n    TabOrder = 0\n    OnClick = RadioGroup1Click\n  end\n"},
    {"ImageShapeBevelPaintBox",
     "  object Image1: TImage\n    Left = 8\n    Top = 8\n    Width = 105\n    Height = 105\n    "
     "Center = True\n"
     "    Proportional = True\n    Stretch = True\n    Transparent = True\n    OnMouseDown = "
     "Image1MouseDown\n  end\n"
     "  object Shape1: TShape\n    Left = 120\n    Top = 8\n    Width = 65\n    Height = 65\n    "
     "Brush.Color = clBlue\n"
     "    Pen.Width = 5\n    Shape = stCircle\n  end\n"
     "  object Bevel1: TBevel\n    Left = 200\n    Top = 8\n    Width = 50\n    Height = 50\n    "
     "Shape = bsTopLine\n"
     "    Style = bsRaised\n  end\n"
     "  object PaintBox1: TPaintBox\n    Left = 260\n    Top = 8\n    Width = 105\n    Height = "
     "105\n    Color = clWhite\n"
     "    ParentColor = False\n    OnPaint = PaintBox1Paint\n  end\n"},
    {"Splitter",
     "  object Splitter1: TSplitter\n    Left = 185\n    Top = 0\n    Width = 4\n    Height = "
     "366\n    Beveled = True\n"
     "    MinSize = 50\n    OnCanResize = Splitter1CanResize\n  end\n"
     "  object Panel1: TPanel\n    Left = 0\n    Top = 0\n    Width = 185\n    Height = 366\n    "
     "Align = alLeft\n"
     "    TabOrder = 0\n  end\n"},
    {"LabeledEdit",
     "  object LabeledEdit1: TLabeledEdit\n    Left = 8\n    Top = 24\n    Width = 121\n    Height "
     "= 21\n"
     "    EditLabel.Width = 80\n    EditLabel.Height = 13\n    EditLabel.Caption = 'Your name'\n"
     "    EditLabel.WordWrap = True\n    LabelPosition = lpLeft\n    LabelSpacing = 6\n    "
     "TabOrder = 0\n"
     "    Text = 'Ada'\n    OnChange = LabeledEdit1Change\n  end\n"},
    {"Buttons",
     "  object SpeedButton1: TSpeedButton\n    Left = 8\n    Top = 40\n    Width = 23\n    Height "
     "= 22\n"
     "    GroupIndex = 1\n    Down = True\n    Caption = 'B'\n    Flat = True\n    OnClick = "
     "SpeedButton1Click\n  end\n"
     "  object BitBtn1: TBitBtn\n    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n    "
     "TabOrder = 0\n"
     "    Kind = bkOK\n  end\n"
     "  object BitBtn2: TBitBtn\n    Left = 88\n    Top = 8\n    Width = 75\n    Height = 25\n    "
     "Caption = 'Quit'\n"
     "    TabOrder = 1\n    Kind = bkClose\n  end\n"
     "  object BitBtn3: TBitBtn\n    Left = 168\n    Top = 8\n    Width = 75\n    Height = 25\n    "
     "Caption = 'Go'\n"
     "    TabOrder = 2\n    OnClick = BitBtn3Click\n    Layout = blGlyphRight\n    Margin = 4\n  "
     "end\n"},
    {"MaskEdit",
     "  object MaskEdit1: TMaskEdit\n    Left = 8\n    Top = 8\n    Width = 121\n    Height = 21\n"
     "    EditMask = '!99/99/0000;1;_'\n    MaxLength = 10\n    TabOrder = 0\n    Text = "
     "'01/02/2003'\n  end\n"},
    {"Grids",
     "  object StringGrid1: TStringGrid\n    Left = 8\n    Top = 8\n    Width = 320\n    Height = "
     "120\n    ColCount = 3\n"
     "    DefaultRowHeight = 20\n    FixedCols = 0\n    RowCount = 4\n    Options = "
     "[goFixedVertLine, goFixedHorzLine, "
     "goVertLine, goHorzLine, goRangeSelect, goEditing]\n    ScrollBars = ssVertical\n    TabOrder "
     "= 0\n"
     "    OnDrawCell = StringGrid1DrawCell\n    ColWidths = (\n      64\n      115\n      92)\n  "
     "end\n"},
    {"ValueListEditor",
     "  object ValueListEditor1: TValueListEditor\n    Left = 8\n    Top = 8\n    Width = 354\n    "
     "Height = 59\n"
     "    DefaultColWidth = 20\n    DisplayOptions = [doKeyColFixed]\n    FixedCols = 1\n"
     "    Options = [goEditing, goAlwaysShowEditor]\n    ScrollBars = ssNone\n    Strings.Strings "
     "= (\n"
     "      'Fatal Error='\n      'Error='\n      'Warning=')\n    TabOrder = 0\n    "
     "TitleCaptions.Strings = (\n"
     "      'Message Type'\n      'Prefix')\n    ColWidths = (\n      20\n      278)\n    "
     "RowHeights = (\n      17\n"
     "      19\n      18)\n  end\n"},
    {"CheckListBoxAndApplicationEvents",
     "  object CheckListBox1: TCheckListBox\n    Left = 8\n    Top = 8\n    Width = 121\n    "
     "Height = 97\n"
     "    OnClickCheck = CheckListBox1ClickCheck\n    AllowGrayed = True\n    Flat = False\n    "
     "ItemHeight = 13\n"
     "    Items.Strings = (\n      'One'\n      'Two')\n    TabOrder = 0\n  end\n"
     "  object ApplicationEvents1: TApplicationEvents\n    OnHint = ApplicationEvents1Hint\n    "
     "Left = 200\n"
     "    Top = 8\n  end\n"},
};

class AdditionalRoundTrip : public StdCtrlsTest,
                            public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(AdditionalRoundTrip, TextComesBackUnchanged) {
  // The body is wrapped in the form header and must read and write back unchanged.
  ExpectRoundTrip(Form(GetParam().Body));
}

// The name lambda turns each row's Name into the test name.
INSTANTIATE_TEST_SUITE_P(Families, AdditionalRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return String(info.param.Name); });

class Additional : public StdCtrlsTest {
 protected:
  TAddCounter Rec;
};

// ---- Radio groups
// ----------------------------------------------------------------------------------------
TEST_F(Additional, RadioGroupMakesAButtonPerItemAndTracksTheChoice) {
  auto read = ReadFormText(Form(kRoundTrips[0].Body));
  auto* group = dynamic_cast<TRadioGroup*>(read->Root->FindComponent("RadioGroup1"));
  ASSERT_NE(group, nullptr);
  // Three items give three buttons, and ItemIndex = 1 checks the middle one.
  ASSERT_EQ(group->ButtonCount(), 3);
  EXPECT_TRUE(group->Buttons(1)->Checked());
  EXPECT_EQ(group->Buttons(2)->Caption(), "Large");
  // Two columns: the third button starts the second column.
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(1)->Left());
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left());
  group->OnClick.SetMethod(MakeMethod<&TAddCounter::Click>(&Rec));
  // Setting ItemIndex checks the new button, unchecks the old one and fires OnClick once.
  group->SetItemIndex(2);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  EXPECT_FALSE(group->Buttons(1)->Checked());
  EXPECT_EQ(Rec.Clicks, 1);
  // Deleting an item removes its button.
  group->Items()->Delete(0);
  EXPECT_EQ(group->ButtonCount(), 2);
  // The buttons are the group's, never the form's: they are not written.
  String written = WriteFormText(*read, "TForm1");
  EXPECT_EQ(written.find("TGroupButton"), String::npos);
  // The search for "object" starts at RadioGroup1, the last object in the form, so any hit would
  // be a child written inside it.
  EXPECT_EQ(written.find("object", written.find("RadioGroup1")), String::npos);
}

TEST_F(Additional, ClickingAGroupButtonChoosesItsItem) {
  TForm* form = ShownForm();
  auto* group = Make<TRadioGroup>(form, 10, 10);
  for (const char* s : {"a", "b", "c"}) group->Items()->Add(s);
  group->OnClick.SetMethod(MakeMethod<&TAddCounter::Click>(&Rec));
  TestInput::Flush();
  TRadioButton* b = group->Buttons(2);
  // The click lands 5 pixels in and halfway down the third button, so the group's choice and
  // OnClick follow a real click.
  TestInput::Click(b, {5, b->Height() / 2});
  TestInput::Flush();
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(Rec.Clicks, 1);
}

// ---- Images and shapes
// --------------------------------------------------------------------------------
TEST_F(Additional, ImagePlacesItsPictureAsStretchCenterAndProportionalSay) {
  struct TCase {
    bool Stretch, Proportional, Center;
    TRect Want;
  };
  // A 40 x 20 picture in a 100 x 100 image.
  const TCase cases[] = {
      {false, false, false, Rect(0, 0, 40, 20)},  {false, false, true, Rect(30, 40, 70, 60)},
      {true, false, false, Rect(0, 0, 100, 100)}, {true, true, false, Rect(0, 0, 100, 50)},
      {true, true, true, Rect(0, 25, 100, 75)},   {false, true, false, Rect(0, 0, 40, 20)}};
  auto* image = new TImage(nullptr);
  image->SetBounds(0, 0, 100, 100);
  TBitmap bmp(40, 20);
  image->Picture()->SetGraphic(&bmp);
  // Traces for 40 x 20 in 100 x 100: Center gives left 30 and top 40; Stretch fills to 100 x 100;
  // Stretch with Proportional scales by 2.5 to 100 x 50, or by Center to top 25; Proportional
  // alone keeps 40 x 20 because the picture is not enlarged.
  for (const TCase& c : cases) {
    image->SetStretch(c.Stretch);
    image->SetProportional(c.Proportional);
    image->SetCenter(c.Center);
    EXPECT_EQ(image->DestRect(), c.Want) << c.Stretch << c.Proportional << c.Center;
  }
  // AutoSize sizes the image to its picture, 40 x 20.
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(image->Height(), 20);
  // Drawing on the canvas of an empty image makes a bitmap of its size.
  auto* empty = new TImage(nullptr);
  // Asking an empty image for its canvas creates a bitmap of the image's default 105 x 105 size.
  ASSERT_NE(empty->ImageCanvas(), nullptr);
  EXPECT_EQ(empty->Picture()->Width(), 105);
  EXPECT_EQ(empty->Picture()->Height(), 105);
  delete empty;
  delete image;
}

// A form's JPEG picture reads into a JPEG image of the picture's size and
// is written back byte for byte (the compressed data is kept, not redone).
TEST_F(Additional, JpegPicturesOfFormsReadAndWriteBackUnchanged) {
  // Needs the form corpus and skips when it is missing.
  KORVEX_REQUIRE_CORPUS();
  const String text = ReadCorpusFile("forms-b/0d27aa_U_Biltmore.dfm");
  ASSERT_FALSE(text.empty());
  auto read = ReadFormText(text);
  ASSERT_TRUE(read->Errors.empty()) << read->Errors.front();
  TImage* jpegImage = nullptr;
  // Scans the root's components for an image holding a JPEG graphic; if there are several, the
  // last one is kept.
  for (Integer i = 0; i < read->Root->ComponentCount(); ++i)
    if (auto* image = dynamic_cast<TImage*>(read->Root->Components(i)))
      if (dynamic_cast<TJPEGImage*>(image->Picture()->Graphic())) jpegImage = image;
  ASSERT_NE(jpegImage, nullptr);
  auto* jpeg = static_cast<TJPEGImage*>(jpegImage->Picture()->Graphic());
  EXPECT_GT(jpeg->Width(), 0);
  EXPECT_GT(jpeg->Height(), 0);
  ASSERT_GE(jpeg->Data().size(), 2u);
  EXPECT_EQ(jpeg->Data()[0], 0xFF);
  EXPECT_EQ(jpeg->Data()[1], 0xD8) << "the JPEG file starts the data";
  String written = WriteFormText(*read, RootClassNameOf(text));
  // Carriage returns are removed, so line ending differences cannot hide or fake a match.
  auto withoutCR = [](String t) {
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t;
  };
  const String original = withoutCR(text);
  // The data checked runs from this marker in the read text to the next '}' and must appear
  // unchanged in the written text.
  std::size_t at = original.find("0A544A504547496D616765");
  ASSERT_NE(at, String::npos);
  std::size_t end = original.find('}', at);
  EXPECT_NE(withoutCR(written).find(original.substr(at, end - at)), String::npos)
      << "the picture's data lines are written back unchanged";
}

TEST_F(Additional, JpegImagesCompressOtherGraphicsAndDrawIntoBitmaps) {
  TBitmap source(32, 16);
  source.Canvas()->Brush()->SetColor(clRed);
  source.Canvas()->FillRect(Rect(0, 0, 32, 16));
  source.Dormant();
  TJPEGImage jpeg;
  jpeg.Assign(&source);
  EXPECT_EQ(jpeg.Width(), 32);
  EXPECT_EQ(jpeg.Height(), 16);
  TMemoryStream stream;
  jpeg.SaveToStream(stream);
  stream.SetPosition(0);
  TJPEGImage copy;
  copy.LoadFromStream(stream);
  // Saving and reloading must keep the compressed bytes exactly.
  EXPECT_EQ(copy.Data(), jpeg.Data());
  TBitmap back;
  back.Assign(&copy);
  EXPECT_EQ(back.Width(), 32);
  TColor c = back.Pixel(16, 8);
  // Compression is lossy, so the centre pixel is checked against thresholds and not for equality.
  EXPECT_GT(GetRValue(c), 200) << "red survives the compression";
  EXPECT_LT(GetGValue(c), 60);
  // Bytes that are no JPEG give an empty picture, not a crash.
  TMemoryStream junk;
  junk.WriteBuffer("not a jpeg", 10);
  junk.SetPosition(0);
  // Loading bytes that are not JPEG leaves the image empty.
  copy.LoadFromStream(junk);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(GetClass("TJPEGImage"), TJPEGImage::StaticClass());
  // The name is registered for reading forms, and the "jpg" extension maps to the same class.
  EXPECT_EQ(TPicture::FileFormatClass("jpg"), TJPEGImage::StaticClass());
}

TEST_F(Additional, SquareShapesAreCentredInsideThePen) {
  struct TCase {
    TShapeType Shape;
    Integer PenWidth;
    TRect Want;
  };
  // In a 100 x 60 shape the square is 60 x 60 centred at left 20; with pen 5 the circle is inset
  // by 2 on each side to 56 x 56 and centred at left 22; pens of 1 and 0 inset nothing.
  const TCase cases[] = {{stRectangle, 1, Rect(0, 0, 100, 60)},
                         {stSquare, 1, Rect(20, 0, 80, 60)},
                         {stCircle, 5, Rect(22, 2, 78, 58)},
                         {stEllipse, 0, Rect(0, 0, 100, 60)}};
  TShape shape(nullptr);
  shape.SetBounds(0, 0, 100, 60);
  for (const TCase& c : cases) {
    shape.SetShape(c.Shape);
    shape.Pen()->SetWidth(c.PenWidth);
    EXPECT_EQ(shape.ShapeRect(), c.Want) << c.Shape;
  }
}

TEST_F(Additional, PaintBoxRaisesItsPaintEvent) {
  TForm* form = ShownForm();
  auto* box = Make<TPaintBox>(form, 10, 10);
  box->OnPaint.SetMethod(MakeMethod<&TAddCounter::Paint>(&Rec));
  // Repainting the form and flushing must paint the box at least once through OnPaint.
  form->Repaint();
  TestInput::Flush();
  EXPECT_GE(Rec.Paints, 1);
}

// ---- Splitters and labeled edits
// ---------------------------------------------------------------------------
TEST_F(Additional, DraggingASplitterResizesItsNeighbour) {
  TForm* form = ShownForm();
  auto* panel = Make<TPanel>(form);
  panel->SetAlign(alLeft);
  panel->SetWidth(100);
  auto* splitter = Make<TSplitter>(form, 150, 0);
  // The splitter snaps to the right edge of the left-aligned 100-pixel panel, whatever Left it was
  // given, and the panel becomes the control it resizes.
  EXPECT_EQ(splitter->Left(), 100);
  EXPECT_EQ(splitter->FindControl(), panel);
  // A drag from x=1 to x=41 widens the panel by 40, from 100 to 140.
  TestInput::MouseDown(splitter, mbLeft, {1, 10});
  TestInput::MouseMove(splitter, {41, 10}, TShiftState{ssLeft});
  TestInput::MouseUp(splitter, mbLeft, {41, 10});
  TestInput::Flush();
  EXPECT_EQ(panel->Width(), 140);
  EXPECT_EQ(splitter->Left(), 140);
  // The minimum size holds (and an auto-snapping splitter closes the panel).
  splitter->SetAutoSnap(false);
  splitter->MoveBy(-200);
  EXPECT_EQ(panel->Width(), splitter->MinSize());
}

TEST_F(Additional, LabeledEditKeepsItsLabelBesideIt) {
  TForm* form = ShownForm();
  auto* edit = Make<TLabeledEdit>(form, 100, 100);
  TBoundLabel* label = edit->EditLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), form);
  // Above the edit, the label shares its left and sits its own height plus a gap of 3 higher; on
  // the left it ends 3 pixels before the edit and follows the edit's moves and visibility.
  EXPECT_EQ(label->Left(), 100);
  EXPECT_EQ(label->Top(), 100 - label->Height() - 3);
  edit->SetLabelPosition(lpLeft);
  EXPECT_EQ(label->Left() + label->Width() + 3, 100);
  edit->SetLeft(200);
  EXPECT_EQ(label->Left() + label->Width() + 3, 200);
  edit->SetVisible(false);
  EXPECT_FALSE(label->Visible());
  // The label is written inside the edit, never as a child of the form.
  edit->SetName("LabeledEdit1");
  // The shown form is wrapped for writing; release hands it back before read is destroyed, so read
  // does not delete the form the fixture shows.
  TReadForm read;
  read.Root.reset(form);
  form->SetName("Form1");
  String text = WriteFormText(read, "TForm1");
  read.Root.release();
  EXPECT_NE(text.find("EditLabel.Width"), String::npos);
  EXPECT_EQ(text.find("object SubLabel"), String::npos);
}

// ---- Colour boxes and control bars
// --------------------------------------------------------------------------
TEST_F(Additional, ColorBoxListsTheColoursOfItsStyle) {
  TForm* form = ShownForm();
  auto* box = Make<TColorBox>(form, 10, 10);
  Integer all = box->Items()->Count();
  // The default style lists 16 + 4 + 30 = 50 colours; standard colours with None give 16 + 1, with
  // None last at index 16.
  EXPECT_EQ(all, 16 + 4 + 30);
  box->SetColorStyle(TColorBoxStyle{cbStandardColors, cbPrettyNames, cbIncludeNone});
  EXPECT_EQ(box->Items()->Count(), 17);
  EXPECT_EQ(box->Items()->Strings(0), "Black");
  EXPECT_EQ(box->Colors(16), clNone);
  box->SetSelected(clRed);
  EXPECT_EQ(box->Selected(), clRed);
  EXPECT_EQ(box->Items()->Strings(box->ItemIndex()), "Red");
  box->SetColorStyle(TColorBoxStyle{cbStandardColors, cbCustomColor});
  // With cbCustomColor, a colour outside the list is shown in the custom entry at index 0.
  box->SetSelected(RGB(1, 2, 3));
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->Selected(), RGB(1, 2, 3));
}

TEST_F(Additional, ControlBarLaysItsBandsInRows) {
  TForm* form = ShownForm();
  auto* bar = Make<TControlBar>(form);
  bar->SetBounds(0, 0, 400, 60);
  // Bands dropped at their places.
  auto band = [&](TRect r) {
    auto* p = new TPanel(bar);
    p->SetBoundsRect(r);
    p->SetParent(bar);
    return p;
  };
  TPanel* a = band(Bounds(0, 0, 100, 22));
  TPanel* b = band(Bounds(50, 3, 100, 22));
  TPanel* c = band(Bounds(0, 30, 80, 22));
  // Row 0: a then b after a's band; row 1 (RowSize 26): c.
  EXPECT_EQ(a->Top(), 2);
  EXPECT_EQ(b->Top(), 2);
  EXPECT_GE(b->Left(), a->Left() + a->Width() + 11);
  // Row 0 starts at top 2, and rows are 26 high, so row 1 starts at 28; bands keep at least 11
  // pixels from the left and from the band before them.
  EXPECT_EQ(c->Top(), 28);
  EXPECT_GE(a->Left(), 11);
  // Moving c to x 300 in row 0 places it after b in that row.
  bar->MoveBand(c, 300, 2);
  EXPECT_EQ(c->Top(), 2);
  EXPECT_GE(c->Left(), b->Left() + b->Width());
}

// ---- Bitmap and speed buttons
// --------------------------------------------------------------------------------
TEST_F(Additional, BitBtnKindsGiveCaptionResultAndPicture) {
  struct TCase {
    TBitBtnKind Kind;
    const char* Caption;
    TModalResult Result;
    bool Default, Cancel;
  };
  const TCase cases[] = {
      {bkOK, "OK", mrOk, true, false},           {bkCancel, "Cancel", mrCancel, false, true},
      {bkYes, "&Yes", mrYes, true, false},       {bkNo, "&No", mrNo, false, true},
      {bkAbort, "Abort", mrAbort, false, false}, {bkAll, "&All", mrAll, false, false}};
  for (const TCase& c : cases) {
    TBitBtn b(nullptr);
    b.SetKind(c.Kind);
    EXPECT_EQ(b.Caption(), c.Caption);
    EXPECT_EQ(b.ModalResult(), c.Result);
    EXPECT_EQ(b.Default(), c.Default);
    EXPECT_EQ(b.Cancel(), c.Cancel);
    // Each kind supplies a two-part glyph and its caption, so the caption does not count as
    // custom.
    EXPECT_EQ(b.NumGlyphs(), 2);
    EXPECT_FALSE(b.Glyph()->Empty());
    EXPECT_FALSE(b.IsCustomCaption());
  }
  TForm* form = ShownForm();
  auto* close = Make<TBitBtn>(form);
  // bkClose closes the form when clicked, so the form is no longer visible.
  close->SetKind(bkClose);
  TestInput::Click(close, {10, 10});
  TestInput::Flush();
  EXPECT_FALSE(form->Visible());
}

TEST_F(Additional, SpeedButtonsOfAGroupStayDownOneAtATime) {
  TForm* form = ShownForm();
  auto* a = Make<TSpeedButton>(form, 0, 0);
  auto* b = Make<TSpeedButton>(form, 30, 0);
  auto* lone = Make<TSpeedButton>(form, 60, 0);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  b->OnClick.SetMethod(MakeMethod<&TAddCounter::Click>(&Rec));
  a->SetDown(true);
  // Pressing b in group 1 releases a, and the click fires OnClick once.
  TestInput::Click(b, {5, 5});
  TestInput::Flush();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(Rec.Clicks, 1);
  // Without AllowAllUp the last one stays down; with it, it comes up.
  TestInput::Click(b, {5, 5});
  TestInput::Flush();
  EXPECT_TRUE(b->Down());
  b->SetAllowAllUp(true);
  // AllowAllUp set on b is also set on a, so it applies to the whole group.
  EXPECT_TRUE(a->AllowAllUp());
  TestInput::Click(b, {5, 5});
  TestInput::Flush();
  EXPECT_FALSE(b->Down());
  // A button of no group never stays down.
  lone->SetDown(true);
  EXPECT_FALSE(lone->Down());
}

// ---- Mask edits
// ---------------------------------------------------------------------------------------------
TEST_F(Additional, EditMaskSyntaxParsesAsThePlatformsDoes) {
  // The mask has save-literals 0 and blank '*'; its edit text "(999) 000-0000" has 14 characters,
  // with '(' at 0 and the first digit place at 1.
  TEditMask m("!(999) 000-0000;0;*");
  EXPECT_FALSE(m.SaveLiterals());
  EXPECT_EQ(m.Blank(), u'*');
  EXPECT_EQ(m.Length(), 14);
  EXPECT_TRUE(m.IsLiteral(0));
  EXPECT_EQ(m.NextEditable(0), 1);
  EXPECT_EQ(m.Accept(1, u'7'), u'7');
  EXPECT_EQ(m.Accept(1, u'x'), 0);
  EXPECT_EQ(UTF16ToUTF8(m.EmptyEditText()), "(***) ***-****");
  EXPECT_EQ(UTF16ToUTF8(m.EditTextFromText(UTF8ToUTF16("5551234567"))), "(555) 123-4567");
  // With save-literals 0, the text drops the brackets, the space and the dash; FirstMissing gives
  // 12, the first blank in "(555) 123-45**".
  EXPECT_EQ(UTF16ToUTF8(m.TextFromEditText(UTF8ToUTF16("(555) 123-4567"))), "5551234567");
  EXPECT_EQ(m.FirstMissing(UTF8ToUTF16("(555) 123-45**")), 12);
  // '>' makes later letters upper case, '<' lower case, and "\\9" is a literal 9 at position 4
  // after the four letter places.
  TEditMask cases(">LL<ll\\9;1;_");
  EXPECT_EQ(cases.Accept(0, u'a'), u'A');
  EXPECT_EQ(cases.Accept(2, u'B'), u'b');
  EXPECT_TRUE(cases.IsLiteral(4));
  EXPECT_EQ(UTF16ToUTF8(cases.EmptyEditText()), "____9");
}

TEST_F(Additional, MaskEditTakesOnlyWhatTheMaskAllows) {
  TForm* form = ShownForm();
  auto* edit = Make<TMaskEdit>(form);
  edit->SetEditMask("00/00;1;_");
  EXPECT_EQ(edit->EditText(), "__/__");
  edit->SetFocus();
  TestInput::Flush();
  edit->SetSelStart(0);
  // The x is refused, 1 and 2 fill the first places, and 3 goes past the "/" literal.
  TestInput::Type(edit, "1x2");
  TestInput::Type(edit, "3");
  TestInput::Flush();
  // The letter was refused; the digits filled the places, skipping "/".
  EXPECT_EQ(edit->EditText(), "12/3_");
  // Text shows the blank place as a space, and ValidateEdit throws because a required digit is
  // missing.
  EXPECT_EQ(edit->Text(), "12/3 ");
  EXPECT_THROW(edit->ValidateEdit(), EMaskEditError);
  // Backspace clears the 3 back to the blank character.
  TestInput::KeyPress(edit, VK_BACK, {}, u'\b');
  TestInput::Flush();
  EXPECT_EQ(edit->EditText(), "12/__");
  edit->SetText("45/67");
  EXPECT_NO_THROW(edit->ValidateEdit());
  EXPECT_EQ(edit->EditText(), "45/67");
}

// ---- Grids
// -----------------------------------------------------------------------------------------------------
TEST_F(Additional, GridCellsAndPointsAgree) {
  auto* grid = new TStringGrid(nullptr);
  grid->SetBounds(0, 0, 400, 200);
  grid->SetColWidths(1, 100);
  // Column 0 is fixed: 64 + 1, column 1: 100 + 1.
  EXPECT_EQ(grid->CellRect(2, 1), Bounds(166, 25, 64, 24));
  // Point (170, 30) lies inside that rectangle, so it maps back to column 2, row 1.
  TGridCoord c = grid->MouseCoord(170, 30);
  EXPECT_EQ(c.X, 2);
  EXPECT_EQ(c.Y, 1);
  grid->SetCells(2, 3, "x");
  // Cols and Rows are views of the same cells, so a value written through one is read through the
  // other.
  EXPECT_EQ(grid->Cols(2)->Strings(3), "x");
  EXPECT_EQ(grid->Rows(3)->Strings(2), "x");
  grid->Rows(4)->SetCommaText("a,b,c");
  EXPECT_EQ(grid->Cells(1, 4), "b");
  grid->SetRowCount(10);
  EXPECT_EQ(grid->Cells(2, 3), "x");
  // Only widths that were set are written.
  EXPECT_EQ(grid->ColWidths(3), 64);
  // A new default width also replaces the width set for column 1, giving 50.
  grid->SetDefaultColWidth(50);
  EXPECT_EQ(grid->ColWidths(1), 50);
  delete grid;
}

TEST_F(Additional, GridMovesWithKeysAndEditsTypedText) {
  TForm* form = ShownForm();
  auto* grid = Make<TStringGrid>(form);
  grid->SetOptions(grid->Options() + goEditing);
  grid->SetFocus();
  TestInput::Flush();
  // Focusing starts on the first non-fixed cell, (1, 1).
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  TestInput::KeyPress(grid, VK_RIGHT);
  TestInput::KeyPress(grid, VK_DOWN);
  TestInput::Flush();
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  // Typing 'h' opens the in-place editor with that letter; Enter stores "hi" and closes the
  // editor.
  TestInput::KeyPress(grid, 'H', {}, u'h');
  TestInput::Flush();
  ASSERT_TRUE(grid->EditorMode());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  TestInput::Type(grid->InplaceEditor(), "i");
  TestInput::KeyPress(grid->InplaceEditor(), VK_RETURN, {}, u'\r');
  TestInput::Flush();
  EXPECT_EQ(grid->Cells(2, 2), "hi");
  EXPECT_FALSE(grid->EditorMode());
  // A range with Shift.
  TestInput::KeyPress(grid, VK_RIGHT, TShiftState{ssShift});
  TestInput::Flush();
  TGridRect sel = grid->Selection();
  EXPECT_EQ(sel.Left, 2);
  EXPECT_EQ(sel.Right, 3);
}

// Dragging a fixed cell moves its column (row) with width and cells; the
// current cell stays on its content.
TEST_F(Additional, GridColumnsAndRowsMoveByDraggingTheirFixedCells) {
  TForm* form = ShownForm();
  auto* grid = Make<TStringGrid>(form);
  grid->SetBounds(0, 0, 380, 200);
  grid->SetOptions(grid->Options() + goColMoving + goRowMoving);
  // Each cell holds "col:row", so a moved cell shows where it came from.
  for (Integer c = 0; c < grid->ColCount(); ++c)
    for (Integer r = 0; r < grid->RowCount(); ++r)
      grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
  grid->SetColWidths(1, 40);
  grid->FocusCell(1, 2, true);
  struct TMoves : TObject {
    std::vector<std::pair<Integer, Integer>> Cols, Rows;
    void Col(TObject*, Integer from, Integer to) { Cols.emplace_back(from, to); }
    void Row(TObject*, Integer from, Integer to) { Rows.emplace_back(from, to); }
  } moves;
  grid->OnColumnMoved.SetMethod(MakeMethod<&TMoves::Col>(&moves));
  grid->OnRowMoved.SetMethod(MakeMethod<&TMoves::Row>(&moves));
  auto centre = [&](Integer c, Integer r) {
    TRect rc = grid->CellRect(c, r);
    return TPoint{rc.Left + rc.Width() / 2, rc.Top + rc.Height() / 2};
  };
  // Column 1 dragged by its title onto column 3.
  TPoint from = centre(1, 0), to = centre(3, 0);
  TestInput::MouseDown(grid, mbLeft, from);
  TestInput::MouseMove(grid, to);
  TestInput::MouseUp(grid, mbLeft, to);
  TestInput::Flush();
  ASSERT_EQ(moves.Cols.size(), 1u);
  // After column 1 moves to 3, columns 2 and 3 shift left one place, so cell (1,1) now holds
  // "2:1".
  EXPECT_EQ(moves.Cols[0], std::make_pair(1, 3));
  EXPECT_EQ(grid->Cells(3, 1), "1:1");
  EXPECT_EQ(grid->Cells(1, 1), "2:1");
  EXPECT_EQ(grid->ColWidths(3), 40) << "the width goes with the column";
  EXPECT_EQ(grid->Col(), 3) << "the current cell goes with its column";
  // Row 4 dragged by its fixed cell onto row 1.
  from = centre(0, 4);
  to = centre(0, 1);
  TestInput::MouseDown(grid, mbLeft, from);
  TestInput::MouseUp(grid, mbLeft, to);
  TestInput::Flush();
  ASSERT_EQ(moves.Rows.size(), 1u);
  EXPECT_EQ(grid->Cells(0, 1), "0:4");
  EXPECT_EQ(grid->Cells(0, 2), "0:1");
  // Moving row 4 to 1 shifts rows 1 to 3 down one place, so the current row 2 becomes 3.
  EXPECT_EQ(grid->Row(), 3);
  // Without the options the drag selects nothing and moves nothing.
  grid->SetOptions(grid->Options() - goColMoving);
  TestInput::MouseDown(grid, mbLeft, centre(2, 0));
  TestInput::MouseUp(grid, mbLeft, centre(4, 0));
  TestInput::Flush();
  EXPECT_EQ(moves.Cols.size(), 1u);

  auto* vle = Make<TValueListEditor>(form, 0, 220);
  for (const char* line : {"a=1", "b=2", "c=3"}) vle->Strings()->Add(line);
  // Row numbers include the title row, so row 3 is the third line, "c=3", and it moves to the
  // first line.
  vle->MoveRow(3, 1);
  EXPECT_EQ(vle->Strings()->CommaText(), "c=3,a=1,b=2");
  EXPECT_EQ(vle->Keys(1), "c");
}

TEST_F(Additional, ValueListEditorRowsAreItsLines) {
  TForm* form = ShownForm();
  auto* vle = Make<TValueListEditor>(form);
  vle->Strings()->Add("colour=red");
  vle->Strings()->Add("size=10");
  // RowCount counts the title row plus one row per line.
  EXPECT_EQ(vle->RowCount(), 3);
  EXPECT_EQ(vle->Keys(1), "colour");
  EXPECT_EQ(vle->Values("size"), "10");
  vle->SetValues("size", "12");
  EXPECT_EQ(vle->Strings()->Strings(1), "size=12");
  vle->SetKeyOptions(TKeyOptions{keyUnique});
  // With keyUnique, inserting the existing key "size" is refused.
  EXPECT_FALSE(vle->InsertRow("size", "1", true));
  EXPECT_TRUE(vle->InsertRow("weight", "3", true));
  EXPECT_EQ(vle->RowCount(), 4);
  // Deleting row 1 removes the first line, "colour=red".
  vle->DeleteRow(1);
  EXPECT_EQ(vle->Strings()->Strings(0), "size=12");
  // Title captions are written only once they have been changed.
  EXPECT_FALSE(vle->IsTitleCaptionsStored());
  vle->TitleCaptions()->Put(0, "Name");
  EXPECT_TRUE(vle->IsTitleCaptionsStored());
}

// ---- Check lists and application events
// -------------------------------------------------------------------------
TEST_F(Additional, CheckListBoxStatesFollowTheirItems) {
  TForm* form = ShownForm();
  auto* list = Make<TCheckListBox>(form);
  for (const char* s : {"a", "b", "c"}) list->Items()->Add(s);
  list->SetChecked(2, true);
  // Check states move with their items: the checked "c" moves from 2 to 3 on insert, and back to 2
  // when "a" is deleted.
  list->Items()->Insert(0, "first");
  EXPECT_TRUE(list->Checked(3));
  EXPECT_FALSE(list->Checked(0));
  list->Items()->Delete(1);
  EXPECT_TRUE(list->Checked(2));
  list->OnClickCheck.SetMethod(MakeMethod<&TAddCounter::Check>(&Rec));
  list->SetAllowGrayed(true);
  // With AllowGrayed, toggling an unchecked item makes it grayed.
  list->ToggleItem(0);
  EXPECT_EQ(list->State(0), cbGrayed);
  list->SetItemIndex(1);
  list->SetFocus();
  TestInput::Flush();
  // Space toggles the item at ItemIndex and fires OnClickCheck once; once that item is disabled,
  // Space leaves it as it is.
  TestInput::KeyPress(list, VK_SPACE, {}, u' ');
  TestInput::Flush();
  EXPECT_EQ(list->State(1), cbGrayed);
  EXPECT_EQ(Rec.Checks, 1);
  list->SetItemEnabled(1, false);
  TestInput::KeyPress(list, VK_SPACE, {}, u' ');
  TestInput::Flush();
  EXPECT_EQ(list->State(1), cbGrayed);
}

// An owner-drawn check list box keeps its check boxes: the owner draws the
// row beside them.
class TCheckRowPainter : public TObject {
 public:
  std::vector<TRect> Rects;
  // Records the rectangle for each row index, growing the list as needed, and fills it with lime
  // so the test can find what the owner drew.
  void Draw(TWinControl* control, Integer index, TRect rect, TOwnerDrawState) {
    if (index >= static_cast<Integer>(Rects.size()))
      Rects.resize(static_cast<std::size_t>(index) + 1);
    Rects[static_cast<std::size_t>(index)] = rect;
    TCanvas* canvas = static_cast<TCheckListBox*>(control)->Canvas();
    canvas->Brush()->SetColor(clLime);
    canvas->FillRect(rect);
  }
};

TEST_F(Additional, OwnerDrawnCheckListBoxesKeepTheirCheckBoxes) {
  TForm* form = ShownForm();
  auto* list = Make<TCheckListBox>(form);
  list->SetBounds(0, 0, 150, 80);
  for (const char* s : {"a", "b"}) list->Items()->Add(s);
  list->SetChecked(1, true);
  TCheckRowPainter painter;
  list->OnDrawItem.SetMethod(MakeMethod<&TCheckRowPainter::Draw>(&painter));
  list->SetStyle(lbOwnerDrawFixed);
  TestInput::Flush();
  TBitmap shot(150, 80);
  list->PaintTo(shot.Canvas(), 0, 0);
  ASSERT_EQ(painter.Rects.size(), 2u);
  TRect row = painter.Rects[1];
  // The rectangle given to the owner starts right of the check box and ends at the item's right
  // edge.
  EXPECT_GT(row.Left, 8) << "the check box comes first";
  TRect item = list->ItemRect(1);
  EXPECT_EQ(row.Right, item.Right);
  // The owner's colour right of the check box, not over it.
  Integer y = item.Top + item.Height() / 2 + 2;
  EXPECT_EQ(shot.Pixel(row.Left + 4, y), clLime);
  EXPECT_NE(shot.Pixel(row.Left / 2, y), clLime);
}

TEST_F(Additional, ApplicationEventsReachEveryComponentUntilOneCancels) {
  auto* first = new TApplicationEvents(nullptr);
  first->SetName("First");
  auto* second = new TApplicationEvents(nullptr);
  second->SetName("Second");
  first->OnHint.SetMethod(MakeMethod<&TAddCounter::Hint>(&Rec));
  second->OnHint.SetMethod(MakeMethod<&TAddCounter::Hint>(&Rec));
  Application->SetHint("one");
  // The newest is served first.
  ASSERT_EQ(Rec.Seen.size(), 2u);
  EXPECT_EQ(Rec.Seen[0], "Second");
  // Activate moves First to the front, and its handler cancels dispatch, so Second never gets
  // "two".
  first->Activate();
  first->OnHint.SetMethod(MakeMethod<&TAddCounter::CancelingHint>(&Rec));
  Application->SetHint("two");
  ASSERT_EQ(Rec.Seen.size(), 3u);
  EXPECT_EQ(Rec.Seen[2], "First");
  delete first;
  delete second;
  // Deleted components are no longer served, so the count stays 3.
  Application->SetHint("three");
  EXPECT_EQ(Rec.Seen.size(), 3u);
}

TEST_F(Additional, StandardEditActionsActOnTheFocusedEdit) {
  TForm* form = ShownForm();
  auto* edit = Make<TEdit>(form);
  auto* other = Make<TEdit>(form, 0, 40);
  edit->SetText("hello world");
  auto* copy = new TEditCopy(form);
  auto* paste = new TEditPaste(form);
  auto* selectAll = new TEditSelectAll(form);
  edit->SetFocus();
  TestInput::Flush();
  // Select All selects all 11 characters of the focused edit; Copy and Paste then move them into
  // whichever edit has focus.
  EXPECT_TRUE(selectAll->Execute());
  EXPECT_EQ(edit->SelLength(), 11);
  EXPECT_TRUE(copy->Execute());
  other->SetFocus();
  TestInput::Flush();
  EXPECT_TRUE(paste->Execute());
  EXPECT_EQ(other->Text(), "hello world");
}

}  // namespace
