// korvex-dfm render: the picture shows the form's window with its frame and
// caption, and each control where the form file puts it, in its colour.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/Graphics.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

int RunTool(const String& arguments, String& output) {
  FILE* pipe = popen((String(KORVEX_DFM_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KorvexDfmRender : public ::testing::Test {
 protected:
  TTempFolder Folder;
  fs::path Dir = Folder.Path();
};

TEST_F(KorvexDfmRender, PictureShowsFrameCaptionAndControlsInTheirColours) {
  // The fixture's client area and what it puts where (client coordinates).
  const Integer clientWidth = 200, clientHeight = 120;
  struct Probe {
    const char* What;
    Integer X, Y;
    TColor Colour;
  };
  const Probe probes[] = {
      {"form background", 150, 20, clWhite},
      {"panel", 60, 35, clRed},
      {"panel edge", 11, 11, clRed},
      {"bottom-aligned panel, full width", 195, 105, clLime},
      {"shape", 150, 70, clBlue},
      {"left of the shape", 115, 70, clWhite},
  };
  String png = (Dir / "colours.png").string(), output;
  ASSERT_EQ(RunTool("render " + String(KORVEX_FIXTURES_DIR) + "/render_colours.dfm", output), 2)
      << "render needs -o: " << output;
  output.clear();
  ASSERT_EQ(
      RunTool("render " + String(KORVEX_FIXTURES_DIR) + "/render_colours.dfm -o " + png, output), 0)
      << output;
  TBitmap picture;
  picture.LoadFromFile(png);
  // The window is larger than its client area by the frame on each side and
  // the caption on top.
  Integer frame = (picture.Width() - clientWidth) / 2;
  Integer top = picture.Height() - clientHeight - frame;
  ASSERT_GT(frame, 0);
  ASSERT_GT(top, frame) << "no caption band";
  for (const Probe& p : probes)
    EXPECT_EQ(ColorToRGB(picture.Pixel(frame + p.X, top + p.Y)), ColorToRGB(p.Colour)) << p.What;
  // The caption band is painted, not left in the form's colour.
  EXPECT_NE(ColorToRGB(picture.Pixel(picture.Width() / 2, top / 2)), ColorToRGB(clWhite));
}

}  // namespace
