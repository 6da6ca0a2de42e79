// The compiled-in resources: one palette bitmap for every class of the
// standard palette pages plus the fall-back pictures, each a well-formed
// bitmap of the right size, registered under its upper-case name with
// exactly the bytes of its source file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "resources/ProgramResources.h"

namespace {

namespace fs = std::filesystem;

// The classes of the standard palette pages, in button order.
struct TPaletteClasses {
  const char* Page;
  std::vector<const char*> Classes;
};

const std::vector<TPaletteClasses>& PalettePages() {
  static const std::vector<TPaletteClasses> pages = {
      {"Standard",
       {"TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox",
        "TRadioButton", "TListBox", "TComboBox", "TScrollBar", "TGroupBox", "TRadioGroup", "TPanel",
        "TActionList"}},
      {"Additional",
       {"TBitBtn", "TSpeedButton", "TMaskEdit", "TStringGrid", "TDrawGrid", "TImage", "TShape",
        "TBevel", "TScrollBox", "TCheckListBox", "TSplitter", "TStaticText", "TControlBar",
        "TApplicationEvents", "TValueListEditor", "TLabeledEdit", "TColorBox"}},
      {"Win32",
       {"TTabControl", "TPageControl", "TImageList", "TRichEdit", "TTrackBar", "TProgressBar",
        "TUpDown", "THotKey", "TAnimate", "TDateTimePicker", "TMonthCalendar", "TTreeView",
        "TListView", "THeaderControl", "TStatusBar", "TToolBar", "TCoolBar", "TPageScroller"}},
      {"System",
       {"TTimer", "TPaintBox", "TMediaPlayer", "TOleContainer", "TDdeClientConv", "TDdeClientItem",
        "TDdeServerConv", "TDdeServerItem"}},
      {"Dialogs",
       {"TOpenDialog", "TSaveDialog", "TOpenPictureDialog", "TSavePictureDialog", "TFontDialog",
        "TColorDialog", "TPrintDialog", "TPrinterSetupDialog", "TFindDialog", "TReplaceDialog"}},
      {"Data Controls",
       {"TDBGrid", "TDBNavigator", "TDBText", "TDBEdit", "TDBMemo", "TDBImage", "TDBListBox",
        "TDBComboBox", "TDBCheckBox", "TDBRadioGroup", "TDBLookupListBox", "TDBLookupComboBox",
        "TDBRichEdit", "TDBCtrlGrid"}},
      {"Data Access", {"TDataSource"}},
      {"ADO",
       {"TADOConnection", "TADOCommand", "TADODataSet", "TADOTable", "TADOQuery", "TADOStoredProc",
        "TRDSConnection"}},
  };
  return pages;
}

String UpperCase(String s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return s;
}

// A palette bitmap as its resource name and the size it must have.
struct TIconCase {
  String Name;
  int Size;
};

void PrintTo(const TIconCase& c, std::ostream* os) {
  *os << c.Name << " (" << c.Size << " x " << c.Size << ")";
}

std::vector<TIconCase> IconCases() {
  std::vector<TIconCase> cases;
  for (const auto& page : PalettePages())
    for (const char* cls : page.Classes) cases.push_back({UpperCase(cls), 24});
  // The frame-insertion entry and the fall-backs of classes without a picture;
  // the icon shown on the design surface for an unregistered class is smaller.
  cases.push_back({"FRAMES", 24});
  cases.push_back({"NOICON", 24});
  cases.push_back({"NOICON_DSN", 20});
  return cases;
}

std::uint32_t U32(const Byte* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const Byte* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}

// The header of a bitmap file and the colour of any of its pixels, for the
// uncompressed 24-bit form our icons are drawn in.
struct TBmpInfo {
  int Width = 0;
  int Height = 0;  // positive: rows stored bottom-up
  int BitCount = 0;
  std::uint32_t PixelOffset = 0;
  const Byte* Data = nullptr;

  std::uint32_t Pixel(int x, int y) const {  // 0xRRGGBB, y = 0 is the top row
    std::uint32_t stride = (std::uint32_t(Width) * 3 + 3) & ~3u;
    int row = Height > 0 ? Height - 1 - y : y;
    const Byte* p = Data + PixelOffset + std::uint32_t(row) * stride + std::uint32_t(x) * 3;
    return std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
  }
};

// Checks every field a reader relies on; the message says what is wrong.
std::optional<TBmpInfo> ParseBmp(const void* data, Int64 size, String& error) {
  auto fail = [&error](const char* why) -> std::optional<TBmpInfo> {
    error = why;
    return std::nullopt;
  };
  const Byte* p = static_cast<const Byte*>(data);
  if (size < 54) return fail("shorter than the two bitmap headers");
  if (p[0] != 'B' || p[1] != 'M') return fail("no \"BM\" signature");
  if (U32(p + 2) != std::uint64_t(size)) return fail("file size field differs from the data size");
  TBmpInfo bmp;
  bmp.Data = p;
  bmp.PixelOffset = U32(p + 10);
  if (U32(p + 14) < 40) return fail("not a BITMAPINFOHEADER");
  bmp.Width = int(U32(p + 18));
  bmp.Height = int(U32(p + 22));
  if (U16(p + 26) != 1) return fail("planes is not 1");
  bmp.BitCount = U16(p + 28);
  if (bmp.BitCount != 24) return fail("not 24 bits per pixel");
  if (U32(p + 30) != 0) return fail("compressed");
  if (bmp.Width <= 0 || bmp.Height == 0) return fail("empty picture");
  std::uint64_t stride = (std::uint64_t(bmp.Width) * 3 + 3) & ~3ull;
  std::uint64_t rows = std::uint64_t(bmp.Height < 0 ? -bmp.Height : bmp.Height);
  if (bmp.PixelOffset < 54 || bmp.PixelOffset + stride * rows > std::uint64_t(size))
    return fail("pixel data out of the file");
  return bmp;
}

class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramResources(); }
};

class PaletteIconTest : public ::testing::TestWithParam<TIconCase> {
 protected:
  void SetUp() override { RegisterProgramResources(); }
};

TEST_P(PaletteIconTest, IsABitmapOfItsSizeWithATransparentBackground) {
  const TIconCase& c = GetParam();
  const TResourceEntry* entry = FindResource(c.Name, RT_BITMAP);
  ASSERT_NE(entry, nullptr) << c.Name << " has no bitmap resource";
  String error;
  auto bmp = ParseBmp(entry->Data, entry->Size, error);
  ASSERT_TRUE(bmp) << c.Name << ": " << error;
  EXPECT_EQ(bmp->Width, c.Size) << c.Name;
  EXPECT_EQ(std::abs(bmp->Height), c.Size) << c.Name;

  // The bottom-left pixel is the transparent colour: the drawing must leave
  // a background of it and must not be all background.
  std::uint32_t transparent = bmp->Pixel(0, c.Size - 1);
  int background = 0;
  for (int y = 0; y < c.Size; ++y)
    for (int x = 0; x < c.Size; ++x) background += bmp->Pixel(x, y) == transparent;
  int total = c.Size * c.Size;
  EXPECT_GE(total - background, total / 12) << c.Name << " is almost empty";
  EXPECT_GT(background, 0) << c.Name;
}

TEST_P(PaletteIconTest, DecodesAsTheSamePictureThroughQt) {
  // TBitmap reads resources through Qt's image reader: it must agree with our
  // reading of the file, pixel for pixel.
  const TIconCase& c = GetParam();
  const TResourceEntry* entry = FindResource(c.Name, RT_BITMAP);
  ASSERT_NE(entry, nullptr);
  String error;
  auto bmp = ParseBmp(entry->Data, entry->Size, error);
  ASSERT_TRUE(bmp) << error;
  QImage image;
  ASSERT_TRUE(
      image.loadFromData(QByteArray(static_cast<const char*>(entry->Data), int(entry->Size))))
      << c.Name;
  ASSERT_EQ(image.width(), c.Size);
  ASSERT_EQ(image.height(), c.Size);
  int mismatches = 0;
  for (int y = 0; y < c.Size; ++y)
    for (int x = 0; x < c.Size; ++x)
      mismatches += (image.pixel(x, y) & 0xFFFFFF) != bmp->Pixel(x, y);
  EXPECT_EQ(mismatches, 0) << c.Name;
}

TEST_P(PaletteIconTest, ReadsThroughAResourceStreamByAnyCase) {
  const TIconCase& c = GetParam();
  const TResourceEntry* entry = FindResource(c.Name, RT_BITMAP);
  ASSERT_NE(entry, nullptr);
  String lower = c.Name;
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  TResourceStream stream(lower, RT_BITMAP);
  ASSERT_EQ(stream.Size(), entry->Size);
  std::vector<Byte> bytes(std::size_t(stream.Size()));
  stream.ReadBuffer(bytes.data(), stream.Size());
  EXPECT_EQ(std::memcmp(bytes.data(), entry->Data, bytes.size()), 0);
  EXPECT_EQ(stream.Read(bytes.data(), 1), 0);  // nothing beyond the bitmap
}

INSTANTIATE_TEST_SUITE_P(AllPaletteBitmaps, PaletteIconTest, ::testing::ValuesIn(IconCases()),
                         [](const ::testing::TestParamInfo<TIconCase>& info) {
                           return info.param.Name;
                         });

TEST_F(ProgramResourcesTest, PalettePagesNameNinetyClassesOnce) {
  // Guards the table above against a lost or doubled line.
  std::map<String, int> seen;
  std::size_t count = 0;
  for (const auto& page : PalettePages())
    for (const char* cls : page.Classes) ++seen[cls], ++count;
  EXPECT_EQ(count, 90u);
  EXPECT_EQ(seen.size(), count);
}

TEST_F(ProgramResourcesTest, EveryClassHasAPictureOfItsOwn) {
  // One drawing per class: no two class icons are the same picture, and none
  // is the fall-back picture.
  std::map<String, String> owners;  // bytes -> first class using them
  const TResourceEntry* noIcon = FindResource("NOICON", RT_BITMAP);
  ASSERT_NE(noIcon, nullptr);
  String noIconBytes(static_cast<const char*>(noIcon->Data), std::size_t(noIcon->Size));
  for (const TIconCase& c : IconCases()) {
    if (c.Name == "NOICON" || c.Name == "NOICON_DSN") continue;
    const TResourceEntry* entry = FindResource(c.Name, RT_BITMAP);
    ASSERT_NE(entry, nullptr) << c.Name;
    String bytes(static_cast<const char*>(entry->Data), std::size_t(entry->Size));
    EXPECT_NE(bytes, noIconBytes) << c.Name << " shows the fall-back picture";
    auto [it, inserted] = owners.emplace(bytes, c.Name);
    EXPECT_TRUE(inserted) << c.Name << " has the same picture as " << it->second;
  }
}

TEST_F(ProgramResourcesTest, EveryBitmapFileIsCompiledInWithItsBytes) {
  // Whatever lies in resources/bitmaps is registered under its upper-case
  // base name, byte for byte, so new pictures need no code.
  fs::path dir = fs::path(KORVEX_RESOURCES_DIR) / "bitmaps";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& item : fs::directory_iterator(dir)) {
    if (item.path().extension() != ".bmp") continue;
    ++files;
    std::ifstream in(item.path(), std::ios::binary);
    String expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    String name = UpperCase(item.path().stem().string());
    const TResourceEntry* entry = FindResource(name, RT_BITMAP);
    ASSERT_NE(entry, nullptr) << name << " from " << item.path() << " is not compiled in";
    EXPECT_EQ(String(static_cast<const char*>(entry->Data), std::size_t(entry->Size)), expected)
        << name;
    EXPECT_EQ(FindResource(name, RT_RCDATA), nullptr) << name << " registered under the wrong type";
  }
  EXPECT_GE(files, int(IconCases().size()));
}

TEST_F(ProgramResourcesTest, RegisteringAgainKeepsTheSameData) {
  const TResourceEntry* before = FindResource("TBUTTON", RT_BITMAP);
  ASSERT_NE(before, nullptr);
  const void* data = before->Data;
  Int64 size = before->Size;
  RegisterProgramResources();
  const TResourceEntry* after = FindResource("TBUTTON", RT_BITMAP);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Data, data);
  EXPECT_EQ(after->Size, size);
}

TEST_F(ProgramResourcesTest, AnUnknownNameIsNotFound) {
  EXPECT_EQ(FindResource("TNOSUCHCLASS", RT_BITMAP), nullptr);
  EXPECT_THROW(TResourceStream("TNOSUCHCLASS", RT_BITMAP), EResNotFound);
}

}  // namespace
