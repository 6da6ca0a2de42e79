// Bitmaps loaded from a stream write back the bytes they were read from
// until their pixels change.
#include "UiFixture.h"
#include "platform/rtl/Streams.h"

namespace {

void Put16(std::vector<Byte>& b, unsigned v) {
  b.push_back(static_cast<Byte>(v));
  b.push_back(static_cast<Byte>(v >> 8));
}
void Put32(std::vector<Byte>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 4-bit, 4x2 BMP: top row red, green, blue, black; bottom row all blue.
// Its pixels start after a 16-colour palette, which a fresh encoding of the
// same picture would not write.
std::vector<Byte> FourBitBmp() {
  std::vector<Byte> b;
  const unsigned pixelsAt = 14 + 40 + 16 * 4, size = pixelsAt + 2 * 4;
  b.push_back('B');
  b.push_back('M');
  Put32(b, size);
  Put32(b, 0);
  Put32(b, pixelsAt);
  Put32(b, 40);
  Put32(b, 4);  // width
  Put32(b, 2);  // height, rows bottom-up
  Put16(b, 1);
  Put16(b, 4);  // bits per pixel
  Put32(b, 0);
  Put32(b, 2 * 4);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 16);
  Put32(b, 0);
  // Palette (blue, green, red, reserved): 0 black, 1 red, 2 green, 3 blue.
  const Byte palette[4][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 4; ++c) b.push_back(i < 4 ? palette[i][c] : 0x80);
  // Bottom row: blue x4; top row: red, green, blue, black (rows padded to 4 bytes).
  for (Byte v : {0x33, 0x33, 0, 0, 0x12, 0x30, 0, 0}) b.push_back(v);
  return b;
}

std::vector<Byte> Saved(TGraphic& g) {
  TMemoryStream s;
  g.SaveToStream(s);
  auto* p = static_cast<const Byte*>(s.Memory());
  return std::vector<Byte>(p, p + s.Size());
}

void Load(TGraphic& g, const std::vector<Byte>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  s.SetPosition(0);
  g.LoadFromStream(s);
}

void ExpectLoadedPixels(TBitmap& b) {
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  EXPECT_EQ(b.Pixel(1, 0), clLime);
  EXPECT_EQ(b.Pixel(2, 0), clBlue);
  EXPECT_EQ(b.Pixel(3, 0), clBlack);
  for (Integer x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, 1), clBlue);
}

TEST_F(UiTest, ALoadedBitmapWritesBackTheBytesItRead) {
  const auto bmp = FourBitBmp();
  TBitmap b;
  Load(b, bmp);
  ExpectLoadedPixels(b);
  EXPECT_EQ(Saved(b), bmp);
  // Reading its pixels or how it is drawn changes nothing stored.
  b.SetTransparent(true);
  (void)b.Pixel(1, 1);
  EXPECT_EQ(Saved(b), bmp);

  // A copy holds the same pixels, so the same bytes; so does a picture.
  TBitmap copy;
  copy.Assign(&b);
  EXPECT_EQ(Saved(copy), bmp);
  TPicture picture;
  picture.Assign(&b);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_EQ(Saved(*picture.Graphic()), bmp);
}

TEST_F(UiTest, ADrawnOnBitmapIsEncodedAnew) {
  const auto bmp = FourBitBmp();
  TBitmap b;
  Load(b, bmp);
  b.Canvas()->SetPixel(3, 1, clYellow);
  auto saved = Saved(b);
  EXPECT_NE(saved, bmp);
  TBitmap again;
  Load(again, saved);
  EXPECT_EQ(again.Pixel(3, 1), clYellow);
  EXPECT_EQ(again.Pixel(0, 0), clRed);
  EXPECT_EQ(again.Pixel(3, 0), clBlack);

  // A canvas taken before the bitmap was loaded draws on the loaded pixels.
  TBitmap c(1, 1);
  TCanvas* canvas = c.Canvas();
  Load(c, bmp);
  EXPECT_EQ(Saved(c), bmp);
  canvas->SetPixel(0, 1, clYellow);
  TBitmap fromC;
  Load(fromC, Saved(c));
  EXPECT_EQ(fromC.Pixel(0, 1), clYellow);
  EXPECT_EQ(fromC.Pixel(1, 1), clBlue);
  EXPECT_EQ(fromC.Pixel(0, 0), clRed);
}

TEST_F(UiTest, AResizedOrReassignedBitmapIsEncodedAnew) {
  const auto bmp = FourBitBmp();
  TBitmap b;
  Load(b, bmp);
  b.SetSize(5, 2);
  auto saved = Saved(b);
  EXPECT_NE(saved, bmp);
  TBitmap again;
  Load(again, saved);
  EXPECT_EQ(again.Width(), 5);
  EXPECT_EQ(again.Pixel(1, 0), clLime);
  EXPECT_EQ(again.Pixel(4, 0), clWhite);

  TBitmap other(1, 1);
  other.Canvas()->SetPixel(0, 0, clFuchsia);
  TBitmap c;
  Load(c, bmp);
  c.Assign(&other);
  TBitmap fromC;
  Load(fromC, Saved(c));
  EXPECT_EQ(fromC.Width(), 1);
  EXPECT_EQ(fromC.Pixel(0, 0), clFuchsia);
}

}  // namespace
