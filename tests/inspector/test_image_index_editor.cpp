// Image indexes: the value list offers the indexes of the image list the
// component draws from, each item drawn with its image; without an image
// list the property is a plain integer.
#include "InspectorFixture.h"
#include "inspector/ImageIndexEditor.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/stdctrls/ComCtrls.h"

namespace {

// Plain integer indexes into a state image list of its own.
class TPeStates : public TComponent {
  // StateIndex has a state image list of its own, StateImages. Index is a plain integer that has
  // none.
  DECLARE_CLASS(TPeStates, TComponent)
 public:
  explicit TPeStates(TComponent* owner) : TComponent(owner) {}
  TCustomImageList* StateImages = nullptr;
  Integer StateIndex = -1;
  Integer Index = 0;
};
IMPLEMENT_CLASS(TPeStates) {
  // StateImages is published with its class type, so the editor can find the list through the
  // published property.
  b.Prop<&TPeStates::StateImages, &TPeStates::StateImages>("StateImages",
                                                           ClassTypeInfo<TCustomImageList>);
  b.Prop<&TPeStates::StateIndex, &TPeStates::StateIndex>("StateIndex", TypeInfo_Integer);
  b.Prop<&TPeStates::Index, &TPeStates::Index>("Index", TypeInfo_Integer);
}

class ImageIndexEditorTest : public InspectorTest {
 protected:
  // The image list holds three solid 16 x 16 images at indexes 0, 1 and 2: red, lime and blue. The
  // pixel checks below rely on these colours.
  void SetUp() override {
    InspectorTest::SetUp();
    Images = Add<TImageList>("ImageList1");
    Images->SetWidth(16);
    Images->SetHeight(16);
    for (TColor colour : {clRed, clLime, clBlue}) {
      TBitmap b;
      b.SetSize(16, 16);
      b.Canvas()->Brush()->SetColor(colour);
      b.Canvas()->FillRect(Rect(0, 0, 16, 16));
      Images->Add(&b, nullptr);
    }
  }
  static std::vector<String> Values(const PProperty& p) {
    std::vector<String> result;
    p->GetValues([&](const String& s) { result.push_back(s); });
    return result;
  }
  TImageList* Images = nullptr;
};

// Each case makes a component whose ImageIndex draws from ImageList1 (or
// from no list) the way that kind of component finds its images.
TEST_F(ImageIndexEditorTest, ListsTheIndexesOfTheImageListWhereverItIsFound) {
  // Each Setup has a label and a factory that builds the component together with its image source
  // on the form. The source is linked to ImageList1, or to nullptr.
  struct Setup {
    const char* Kind;
    TPersistent* (*Make)(TCustomForm* form, TImageList* linked);
  };
  static const Setup setups[] = {
      {"menu item",
       [](TCustomForm* form, TImageList* linked) -> TPersistent* {
         // A menu item gets its images from its main menu, a tool button from its parent tool bar,
         // and an action from its action list.
         auto* menu = new TMainMenu(form);
         menu->SetName("MainMenu1");
         menu->SetImages(linked);
         auto* item = new TMenuItem(form);
         item->SetName("Open1");
         menu->Items()->Add(item);
         return item;
       }},
      {"tool button",
       [](TCustomForm* form, TImageList* linked) -> TPersistent* {
         auto* bar = new TToolBar(form);
         bar->SetName("ToolBar1");
         bar->SetParent(form);
         bar->SetImages(linked);
         auto* button = new TToolButton(form);
         button->SetName("ToolButton1");
         button->SetParent(bar);
         return button;
       }},
      {"action",
       [](TCustomForm* form, TImageList* linked) -> TPersistent* {
         auto* list = new TActionList(form);
         list->SetName("ActionList1");
         list->SetImages(linked);
         auto* action = new TAction(form);
         action->SetName("Action1");
         action->SetActionList(list);
         return action;
       }},
  };
  for (const Setup& s : setups) {
    // Each kind is tried linked and unlinked. Unlinked, the editor is still TImageIndexProperty,
    // but it offers no value list.
    for (bool linked : {true, false}) {
      SCOPED_TRACE(std::string(s.Kind) + (linked ? " with images" : " without images"));
      TPersistent* target = s.Make(Form, linked ? Images : nullptr);
      PProperty index = Prop({target}, "ImageIndex");
      ASSERT_TRUE(std::dynamic_pointer_cast<TImageIndexProperty>(index));
      if (linked) {
        EXPECT_TRUE(index->GetAttributes().Contains(paValueList));
        // The list is "-1" followed by each image index: three images give "-1" to "2".
        EXPECT_EQ(Values(index), (std::vector<String>{"-1", "0", "1", "2"}));
      } else {
        EXPECT_FALSE(index->GetAttributes().Contains(paValueList));
        EXPECT_TRUE(Values(index).empty());
      }
      // Either way the value is an integer text.
      index->SetValue("2");
      EXPECT_EQ(index->GetValue(), "2");
      // A text that is not a number throws and leaves the value at 2.
      EXPECT_THROW(index->SetValue("two"), Exception);
      EXPECT_EQ(index->GetValue(), "2");
      index->SetValue("-1");
      EXPECT_EQ(index->GetValue(), "-1");
      // Start the next case with fresh components.
      for (Integer i = Form->ComponentCount() - 1; i >= 0; --i)
        if (Form->Components(i) != Images) delete Form->Components(i);
    }
  }
}

TEST_F(ImageIndexEditorTest, IntegersNamedLikeAnIndexUseTheirOwnImageList) {
  auto* states = Add<TPeStates>("States1");
  states->StateImages = Images;
  PProperty state = Prop({states}, "StateIndex");
  // The name StateIndex together with a StateImages list gives the image index editor. SetValue
  // then writes through to the field.
  ASSERT_TRUE(std::dynamic_pointer_cast<TImageIndexProperty>(state));
  EXPECT_EQ(Values(state), (std::vector<String>{"-1", "0", "1", "2"}));
  state->SetValue("1");
  EXPECT_EQ(states->StateIndex, 1);
  // Other integers keep the integer editor.
  EXPECT_FALSE(std::dynamic_pointer_cast<TImageIndexProperty>(Prop({states}, "Index")));
}

TEST_F(ImageIndexEditorTest, ListItemsShowTheImageBesideTheIndex) {
  auto* bar = Add<TToolBar>("ToolBar1");
  bar->SetImages(Images);
  auto* button = Add<TToolButton>("ToolButton1");
  button->SetParent(bar);
  PProperty index = Prop({button}, "ImageIndex");
  auto* list = dynamic_cast<IPropertyListDrawing*>(index.get());
  ASSERT_NE(list, nullptr);
  TBitmap item;
  item.SetSize(100, 20);
  TCanvas* canvas = item.Canvas();
  Integer width = 30;
  list->ListMeasureWidth("1", canvas, width);
  // The item width grows by the 16-pixel image plus 4. With these images the height becomes 18.
  EXPECT_EQ(width, 30 + 16 + 4);
  Integer height = 10;
  list->ListMeasureHeight("1", canvas, height);
  EXPECT_EQ(height, 18);
  struct Row {
    const char* Value;
    TColor Picture;  // clWhite: no image
  };
  // For "-1" no image is drawn, and the white background shows where an image would be.
  for (const Row& r : {Row{"0", clRed}, Row{"1", clLime}, Row{"2", clBlue}, Row{"-1", clWhite}}) {
    SCOPED_TRACE(r.Value);
    canvas->Brush()->SetColor(clWhite);
    canvas->Font()->SetColor(clBlack);
    list->ListDrawValue(r.Value, canvas, Rect(0, 0, 100, 20), false);
    // The image covers (2, 2) to (17, 17), inside white margins at x = 1 and x = 18. The index
    // text is counted from x = 20.
    EXPECT_EQ(item.Pixel(1, 10), clWhite);
    EXPECT_EQ(item.Pixel(2, 2), r.Picture);
    EXPECT_EQ(item.Pixel(17, 17), r.Picture);
    EXPECT_EQ(item.Pixel(18, 10), clWhite);
    Integer text = 0;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 20; x < 100; ++x) text += GetRValue(item.Pixel(x, y)) < 128;
    EXPECT_GT(text, 0) << "the index is written right of the image";
  }
}

}  // namespace
