// Anchors of controls read from a form file (read to run, read designed),
// when DesignSize is written, and scroll ranges of forms that do not
// scroll.
#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace {

String Panel(const char* name, const char* bounds, const char* anchors) {
  String s = String("  object ") + name + ": TTestPanel\n" + bounds;
  if (*anchors) s += String("    Anchors = ") + anchors + "\n";
  return s + "  end\n";
}

// A form whose children were designed in a client area of 260x170 and
// that is stored with a client size of 300x200.
String FixtureText() {
  return String(
             "object Anchored: TForm\n  AutoScroll = False\n  ClientHeight = 200\n  ClientWidth = "
             "300\n") +
         "  DesignSize = (\n    260\n    170)\n" +
         Panel("Stretch", "    Left = 10\n    Top = 10\n    Width = 200\n    Height = 20\n",
               "[akLeft, akTop, akRight]") +
         Panel("Corner", "    Left = 200\n    Top = 130\n    Width = 50\n    Height = 30\n",
               "[akRight, akBottom]") +
         Panel("Centre", "    Left = 105\n    Top = 70\n    Width = 50\n    Height = 30\n", "[]") +
         Panel("Tall", "    Left = 10\n    Top = 40\n    Width = 20\n    Height = 80\n",
               "[akLeft, akTop, akBottom]") +
         Panel("Fixed", "    Left = 10\n    Top = 130\n    Width = 50\n    Height = 30\n", "") +
         "end\n";
}

struct TPlaces {
  TRect Stretch, Corner, Centre, Tall, Fixed;
};

void ExpectPlaces(TForm* form, const TPlaces& p, const char* when) {
  auto at = [&](const char* name) { return form->FindChildControl(name)->BoundsRect(); };
  EXPECT_EQ(at("Stretch"), p.Stretch) << when;
  EXPECT_EQ(at("Corner"), p.Corner) << when;
  EXPECT_EQ(at("Centre"), p.Centre) << when;
  EXPECT_EQ(at("Tall"), p.Tall) << when;
  EXPECT_EQ(at("Fixed"), p.Fixed) << when;
}

bool Has(const String& text, const String& part) {
  return text.find(part) != String::npos;
}

const TPlaces kAsRead{Bounds(10, 10, 200, 20), Bounds(200, 130, 50, 30), Bounds(105, 70, 50, 30),
                      Bounds(10, 40, 20, 80), Bounds(10, 130, 50, 30)};

TEST_F(UiTest, ControlsReadToRunFollowTheDifferenceBetweenDesignSizeAndTheClientSize) {
  TForm form(nullptr);
  ReadFormText(FixtureText(), &form);
  ASSERT_EQ(form.ClientWidth(), 300);
  // 40 wider and 30 higher than designed; the centre keeps its proportion.
  ExpectPlaces(&form,
               {Bounds(10, 10, 240, 20), Bounds(240, 160, 50, 30), Bounds(125, 85, 50, 30),
                Bounds(10, 40, 20, 110), Bounds(10, 130, 50, 30)},
               "after reading");
  // The children now sit in the real client area: that is what is written.
  String text = FormText(&form);
  EXPECT_TRUE(Has(text, "  DesignSize = (\n    300\n    200)\n")) << text;
  // Shrinking the form back to the designed size restores the file's places.
  form.SetClientSize(260, 170);
  ExpectPlaces(&form, kAsRead, "back at the designed size");
}

TEST_F(UiTest, DesignedControlsKeepThePlacesReadAndFollowLaterResizes) {
  TForm form(nullptr);
  form.SetDesigning(true);
  ReadFormText(FixtureText(), &form);
  ExpectPlaces(&form, kAsRead, "after reading");
  // Without a window the DesignSize read is written back.
  String text = FormText(&form);
  EXPECT_TRUE(Has(text, "  DesignSize = (\n    260\n    170)\n")) << text;
  // Resized afterwards, the children follow the change from the loaded size.
  form.SetClientSize(310, 220);
  ExpectPlaces(&form,
               {Bounds(10, 10, 210, 20), Bounds(210, 150, 50, 30), Bounds(109, 79, 50, 30),
                Bounds(10, 40, 20, 100), Bounds(10, 130, 50, 30)},
               "after the resize");
  text = FormText(&form);
  EXPECT_TRUE(Has(text, "  DesignSize = (\n    270\n    190)\n")) << text;
  // With a window, the window's client size is written.
  form.HandleNeeded();
  text = FormText(&form);
  EXPECT_TRUE(Has(text, "  DesignSize = (\n    310\n    220)\n")) << text;
}

TEST_F(UiTest, AFormReadWrittenAndReadAgainKeepsItsPlaces) {
  for (bool designing : {false, true}) {
    TForm first(nullptr), second(nullptr);
    first.SetDesigning(designing);
    second.SetDesigning(designing);
    ReadFormText(FixtureText(), &first);
    String once = FormText(&first);
    ReadFormText(once, &second);
    EXPECT_EQ(FormText(&second), once) << (designing ? "designed" : "read to run");
  }
}

TEST_F(UiTest, AnchorMovesKeepTheRulesAndOnlyAMoveByHandRetakesThem) {
  Form->SetClientSize(200, 100);
  auto* child = new TTestPanel(Form);
  child->SetParent(Form);
  child->SetBounds(150, 60, 40, 30);
  child->SetAnchors(TAnchors{akRight, akBottom});
  // Shrinking past the left edge and growing back ends where it started.
  Form->SetClientSize(100, 50);
  EXPECT_EQ(child->BoundsRect(), Bounds(50, 10, 40, 30));
  Form->SetClientSize(200, 100);
  EXPECT_EQ(child->BoundsRect(), Bounds(150, 60, 40, 30));
  // Moved by hand, the control keeps its new distances to the edges.
  child->SetLeft(100);
  Form->SetClientSize(250, 100);
  EXPECT_EQ(child->Left(), 150);
}

struct DesignSizeCase {
  const char* Name;
  TAlign Align;
  TAnchors Anchors;
  bool Written;
};

class DesignSizeRule : public UiTest, public ::testing::WithParamInterface<DesignSizeCase> {};

TEST_P(DesignSizeRule, IsWrittenWhenAnUnalignedChildHasOtherAnchorsThanLeftTop) {
  const DesignSizeCase& c = GetParam();
  Form->SetName("Holder");
  auto* child = new TTestPanel(Form);
  child->SetName("Child");
  child->SetParent(Form);
  child->SetBounds(10, 10, 50, 20);
  child->SetAlign(c.Align);
  child->SetAnchors(c.Anchors);
  String text = FormText(Form);
  EXPECT_EQ(Has(text, "DesignSize = ("), c.Written) << text;
  EXPECT_EQ(Form->HasAnchoredChildren(), c.Written);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, DesignSizeRule,
    ::testing::Values(
        DesignSizeCase{"LeftTop", alNone, TAnchors{akLeft, akTop}, false},
        DesignSizeCase{"LeftOnly", alNone, TAnchors{akLeft}, true},
        DesignSizeCase{"TopOnly", alNone, TAnchors{akTop}, true},
        DesignSizeCase{"TopRight", alNone, TAnchors{akTop, akRight}, true},
        DesignSizeCase{"LeftBottom", alNone, TAnchors{akLeft, akBottom}, true},
        DesignSizeCase{"AllSides", alNone, TAnchors{akLeft, akTop, akRight, akBottom}, true},
        DesignSizeCase{"NoAnchors", alNone, TAnchors{}, true},
        DesignSizeCase{"AlignedTop", alTop, TAnchors{akLeft, akTop, akRight}, false},
        DesignSizeCase{"AlignedClientWithOtherAnchors", alClient, TAnchors{akLeft, akTop}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, AFormThatDoesNotScrollComputesNoScrollRanges) {
  // Stored by its client size without an AutoScroll line: the form does
  // not scroll, although a child lies beyond its client area.
  const String dfm =
      "object NoScroll: TForm\n  BorderStyle = bsSizeable\n  ClientHeight = 100\n  ClientWidth = "
      "100\n" +
      Panel("Far", "    Left = 150\n    Top = 150\n    Width = 50\n    Height = 50\n", "") +
      "end\n";
  TForm form(nullptr);
  ReadFormText(dfm, &form);
  EXPECT_FALSE(form.AutoScroll());
  form.FindChildControl("Far")->SetLeft(300);
  EXPECT_EQ(form.HorzScrollBar()->Range(), 0);
  EXPECT_EQ(form.VertScrollBar()->Range(), 0);
  String text = FormText(&form);
  EXPECT_FALSE(Has(text, "Range")) << text;
  EXPECT_TRUE(Has(text, "  ClientHeight = 100\n  ClientWidth = 100\n")) << text;
}

TEST_F(UiTest, ControlsFollowingTheFarEdgeDoNotWidenTheScrollRange) {
  Form->SetAutoScroll(true);
  Form->SetClientSize(200, 100);
  auto* right = new TTestPanel(Form);
  right->SetParent(Form);
  right->SetBounds(150, 10, 40, 20);
  right->SetAnchors(TAnchors{akTop, akRight});
  auto* left = new TTestPanel(Form);
  left->SetParent(Form);
  left->SetBounds(10, 10, 100, 20);
  Form->Realign();
  EXPECT_EQ(Form->HorzScrollBar()->Range(), 110);
  // A narrower form moves the right-anchored child instead of scrolling to it.
  Form->SetClientSize(150, 100);
  EXPECT_EQ(right->Left(), 100);
  EXPECT_EQ(Form->HorzScrollBar()->Range(), 110);
}

}  // namespace
