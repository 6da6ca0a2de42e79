// The palette over the standard catalogue: tabs from the registry's pages,
// arming by clicks (sticky with Shift), the arrow button, tab changes,
// double-click insertion into the current designer, the drag threshold and
// drag images; and pictures of the palette and of a form with icons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "designer/ComponentIcons.h"
#include "designer/FormDesigner.h"
#include "palette/PaletteTab.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/ControlImage.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "registry/DesignEnvironment.h"
#include "registry/PackageMng.h"
#include "registry/StdCatalogue.h"

namespace {

TPoint Centre(const TRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Each test gets a new host form, 560 by 90 at (10, 10), with a palette tab as its child, and
// shows it. The catalogue and palette classes are registered before the tab is created, so the tab
// already has the standard pages when the first test looks at them right after SetUp.
class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    InitDesignEnvironment();
    RegisterStandardCatalogue();
    RegisterPaletteClasses();
    // Cleared both here and in TearDown, so nothing one test leaves in ModalSeam reaches the next.
    ModalSeam::Clear();
    Host = new TForm(nullptr);
    Host->SetBounds(10, 10, 560, 90);
    Tab = new TPaletteTab(Host);
    Tab->SetParent(Host);
    Host->Show();
    TestInput::Flush();
  }
  // The host owns the tab, so deleting it removes both. DesignerManager() is shared by every test,
  // so the armed class is reset here. Otherwise a class armed in one test would still show as down
  // in the next.
  void TearDown() override {
    delete Host;
    DesignerManager()->SetArmedClass(nullptr);
    ModalSeam::Clear();
  }
  TPalettePanel* Panel() const { return Tab->PalettePanel(); }
  // Presses (and releases) button index of the panel.
  void ClickButton(Integer index, WPARAM keys = 0) {
    TPoint p = Centre(Panel()->ButtonRect(index));
    Panel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, PointToLParam(p));
    Panel()->Perform(WM_LBUTTONUP, keys, PointToLParam(p));
  }
  // Selects a tab as the user does, by a click on it.
  void ClickTab(Integer index) {
    TRect r = Tab->TabRect(index);
    TPoint p = Centre(r);
    Tab->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(p));
    Tab->Perform(WM_LBUTTONUP, 0, PointToLParam(p));
    ASSERT_EQ(Tab->TabIndex(), index);
  }
  std::vector<String> TabTexts() const {
    std::vector<String> texts;
    for (Integer i = 0; i < Tab->Tabs()->Count(); ++i) texts.push_back(Tab->Tabs()->Strings(i));
    return texts;
  }
  // Searches the current page's entries by class name. It gives -1 for a class on another page or
  // not registered.
  Integer IndexOnPage(const String& className) const {
    for (std::size_t i = 0; i < Panel()->Entries().size(); ++i)
      if (Panel()->Entries()[i]->ComponentClass()->ClassName == className)
        return static_cast<Integer>(i);
    return -1;
  }
  TForm* Host = nullptr;
  TPaletteTab* Tab = nullptr;
};

// Buttons are 28 pixels square and lie side by side after a left margin as wide as the scroller's
// button, so the first one is not under the scroller's back arrow. If ButtonSize were 12, 16
// buttons would give a width of 12 + 448 = 460.
TEST_F(PaletteTest, TabsArePagesWithVisibleButtons) {
  EXPECT_EQ(TabTexts(), (std::vector<String>{"Standard", "Additional", "Win32", "System", "Dialogs",
                                             "Data Controls", "Data Access", "ADO"}));
  EXPECT_EQ(Tab->TabIndex(), 0);
  EXPECT_EQ(Panel()->Page(), "Standard");
  ASSERT_EQ(Panel()->ButtonCount(), 16);
  EXPECT_EQ(Panel()->Entries()[0]->ComponentClass(), Frames::StaticClass());
  EXPECT_EQ(Panel()->Entries()[1]->ComponentClass()->ClassName, "TMainMenu");
  EXPECT_EQ(Panel()->Margins()->Left(), Tab->Scroller()->ButtonSize())
      << "the first button is not covered";
  EXPECT_EQ(Panel()->Width(), Panel()->Margins()->Left() + 16 * 28);
  EXPECT_EQ(Panel()->Height(), 28);
}

// Hides every Dialogs entry and notifies the registry with Changed(), and the tab drops that page.
// The selection is checked by its text, not only by its index. Win32 comes before Dialogs, so its
// index stays 2. Unhiding the entries and notifying again brings all eight tabs back.
TEST_F(PaletteTest, HidingAPageRemovesItsTabAndKeepsTheSelection) {
  Tab->SetTabIndex(2);  // Win32
  TPackageMng* r = PackageMng();
  std::vector<TComponentClassInfo*> hidden;
  for (Integer i = 0; i < r->EntryCount(); ++i)
    if (r->Entry(i)->Page() == "Dialogs") hidden.push_back(r->Entry(i));
  for (auto* e : hidden) e->SetHidden(true);
  r->Changed();
  EXPECT_EQ(TabTexts(), (std::vector<String>{"Standard", "Additional", "Win32", "System",
                                             "Data Controls", "Data Access", "ADO"}));
  EXPECT_EQ(Tab->Tabs()->Strings(Tab->TabIndex()), "Win32");
  for (auto* e : hidden) e->SetHidden(false);
  r->Changed();
  EXPECT_EQ(TabTexts().size(), 8u);
}

// Checks that the arrow button is down exactly when nothing is armed. A Shift-click on the already
// armed button keeps it armed and makes it sticky. The panel follows the manager however arming
// happens: a class armed from outside shows its button down, and a class on another page leaves no
// button down.
TEST_F(PaletteTest, ClicksArmShiftMakesStickyAndThePanelMirrorsTheManager) {
  TDesignerManager* m = DesignerManager();
  EXPECT_TRUE(Tab->ArrowButton()->Down()) << "nothing armed";
  Integer button = IndexOnPage("TButton");
  ASSERT_GE(button, 0);
  ClickButton(button);
  EXPECT_EQ(m->ArmedClass(), TButton::StaticClass());
  EXPECT_FALSE(m->Sticky());
  EXPECT_EQ(Panel()->DownButton(), button);
  EXPECT_FALSE(Tab->ArrowButton()->Down());

  ClickButton(button, MK_SHIFT);
  EXPECT_EQ(m->ArmedClass(), TButton::StaticClass())
      << "the armed button clicked again stays armed";
  EXPECT_TRUE(m->Sticky());
  Integer label = IndexOnPage("TLabel");
  ClickButton(label);
  EXPECT_EQ(m->ArmedClass(), TLabel::StaticClass());
  EXPECT_FALSE(m->Sticky()) << "a plain click ends sticky mode";
  EXPECT_EQ(Panel()->DownButton(), label);

  // Arming from elsewhere shows too.
  m->SetArmedClass(TEdit::StaticClass());
  EXPECT_EQ(Panel()->DownButton(), IndexOnPage("TEdit"));
  m->SetArmedClass(TTimer::StaticClass());  // not on this page
  EXPECT_EQ(Panel()->DownButton(), -1);

  // The arrow button disarms.
  Tab->ArrowButton()->Click();
  EXPECT_EQ(m->ArmedClass(), nullptr);
  EXPECT_TRUE(Tab->ArrowButton()->Down());
  EXPECT_EQ(Panel()->DownButton(), -1);
}

// Each pass starts on the first tab and arms TMemo, then clicks the second tab. With ResetOnChange
// true the manager ends up disarmed, and with false TMemo stays armed until TearDown clears it.
TEST_F(PaletteTest, ChangingTabsDisarmsUnlessTold) {
  for (bool reset : {true, false}) {
    Tab->SetResetOnChange(reset);
    ClickTab(0);
    ClickButton(IndexOnPage("TMemo"));
    ClickTab(1);
    EXPECT_EQ(Panel()->Page(), "Additional");
    EXPECT_EQ(DesignerManager()->ArmedClass(), reset ? nullptr : TMemo::StaticClass()) << reset;
  }
}

// A single click first arms TButton, and the double click then inserts one button into the
// designer made current here. The new button lands centred across the form. For example, a 75-wide
// button on a 400-wide form would sit at (400 - 75) / 2 = 162. After inserting, the manager is
// disarmed, and a count of one shows that the click sequence inserted only once.
TEST_F(PaletteTest, DoubleClickInsertsIntoTheCurrentDesigner) {
  auto* form = new TForm(nullptr);
  form->SetName("Form1");
  form->SetBounds(100, 100, 400, 300);
  auto* designer = new TzFormDesigner(nullptr);
  designer->SetTarget(form);
  designer->SetActive(true);
  DesignerManager()->SetCurrentDesigner(designer);
  Integer button = IndexOnPage("TButton");
  TPoint p = Centre(Panel()->ButtonRect(button));
  Panel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(p));
  Panel()->Perform(WM_LBUTTONUP, 0, PointToLParam(p));
  Panel()->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(p));
  Panel()->Perform(WM_LBUTTONUP, 0, PointToLParam(p));
  auto* made = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), form);
  EXPECT_EQ(made->Left(), (form->Width() - made->Width()) / 2) << "centred: its default place";
  EXPECT_EQ(DesignerManager()->ArmedClass(), nullptr);
  EXPECT_EQ(form->ComponentCount(), 1);

  // Nothing armed: a double click on empty panel space inserts nothing.
  Panel()->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(TPoint{1, 1}));
  EXPECT_EQ(form->ComponentCount(), 1);
  // The current designer is cleared before the designer is deleted, so the shared manager keeps no
  // pointer to it.
  DesignerManager()->SetCurrentDesigner(nullptr);
  delete designer;
  delete form;
}

// The threshold works on squared distance. A move of (3, 0) gives 9 and does not start a drag,
// while (3, 1) gives 10 and does. EndDrag(false) then ends the drag, and the button-up finishes
// the press.
TEST_F(PaletteTest, DraggingStartsBeyondThreePixels) {
  Integer button = IndexOnPage("TPanel");
  TPoint p = Centre(Panel()->ButtonRect(button));
  Panel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(p));
  Panel()->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(TPoint{p.X + 3, p.Y}));
  EXPECT_FALSE(Panel()->Dragging()) << "squared distance 9 is not enough";
  Panel()->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(TPoint{p.X + 3, p.Y + 1}));
  EXPECT_TRUE(Panel()->Dragging());
  Panel()->EndDrag(false);
  EXPECT_FALSE(Panel()->Dragging());
  Panel()->Perform(WM_LBUTTONUP, 0, PointToLParam(p));
}

// The drag image is built from the armed class's registry picture. With cdiIcon it holds one image
// as wide as that picture, with cdiIconAndCaption it is wider by the class name, and with cdiNone
// there is no list.
TEST_F(PaletteTest, DragImagesShowTheArmedClass) {
  DesignerManager()->SetArmedClass(TButton::StaticClass());
  TBitmap* picture = PackageMng()->FindEntry(TButton::StaticClass())->Bitmap();
  Panel()->SetDragImageType(cdiIcon);
  TDragImageList* images = Panel()->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Count(), 1);
  EXPECT_EQ(images->Width(), picture->Width());
  Panel()->SetDragImageType(cdiIconAndCaption);
  images = Panel()->GetDragImages();
  EXPECT_GT(images->Width(), picture->Width() + 2) << "widened by the class name";
  Panel()->SetDragImageType(cdiNone);
  EXPECT_EQ(Panel()->GetDragImages(), nullptr);
}

// BackStep(X, A) steps back to the previous 28-pixel boundary measured from margin A. When X is
// already on a boundary, it steps back a whole button. For X 100 and A 12: 88 % 28 = 4, so it
// steps -4 and lands on 96, and 96 - 12 = 84 = 3 * 28. For X 68 and A 12: 56 % 28 = 0, so it steps
// -28.
TEST(PaletteScroll, StepsBackLandOnButtonBoundaries) {
  struct Case {
    Integer X, A, Step;
  };
  const Case cases[] = {{100, 12, -4}, {68, 12, -28}, {40, 12, -28}, {90, 0, -6}, {84, 0, -28}};
  for (const Case& c : cases) {
    Integer d = TPaletteTab::BackStep(c.X, c.A);
    EXPECT_EQ(d, c.Step) << c.X << "," << c.A;
    EXPECT_EQ((c.X + d - c.A) % 28, 0) << "lands on a button boundary";
    EXPECT_GE(d, -28) << "never back by more than one step";
  }
}

// The scroll handler is given a pointer 2 pixels inside the left edge for a back step, or inside
// the right edge for a forward one, in screen coordinates. Whatever delta it receives (24 here),
// it rewrites it. Forward it becomes 28. Back it becomes the size of BackStep at the clamped
// position, for example 4 at position 100 if ButtonSize were 12.
TEST_F(PaletteTest, TheScrollerStepsByButtons) {
  TPageScroller* scroller = Tab->Scroller();
  Integer a = scroller->ButtonSize();
  for (bool back : {false, true}) {
    for (Integer position : {0, 20, 100}) {
      scroller->SetPosition(position);
      Integer now = scroller->Position();  // the scroller keeps it within its range
      TPoint at = scroller->ClientToScreen({back ? 2 : scroller->Width() - 2, 5});
      Integer delta = 24;
      scroller->OnScroll(scroller, TShiftState{}, at.X, at.Y, scroller->Orientation(), delta);
      EXPECT_EQ(delta, back ? -TPaletteTab::BackStep(now, a) : 28) << back << " at " << now;
    }
  }
}

// Hovering makes the button under the pointer hot, and the class name becomes the hint.
// CM_HINTSHOW answers 0 over a hot button. After CM_MOUSELEAVE clears the hot button, it answers
// 1.
TEST_F(PaletteTest, TheHotButtonGivesTheHint) {
  Integer memo = IndexOnPage("TMemo");
  TPoint p = Centre(Panel()->ButtonRect(memo));
  Panel()->Perform(WM_MOUSEMOVE, 0, PointToLParam(p));
  EXPECT_EQ(Panel()->HotButton(), memo);
  EXPECT_EQ(Panel()->Hint(), "TMemo");
  EXPECT_EQ(Panel()->Perform(CM_HINTSHOW, 0, 0), 0);
  Panel()->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Panel()->HotButton(), -1);
  EXPECT_EQ(Panel()->Perform(CM_HINTSHOW, 0, 0), 1) << "no hint away from the buttons";
}

// The arrow button shows the program's own pointer picture, 24 x 24 with
// its bottom-left colour left out, on the screen as well.
TEST_F(PaletteTest, TheArrowButtonShowsThePointerPicture) {
  // The outline colour the test expects in both the glyph and the screen picture.
  const TColor ink = 0x181818;
  TBitmap* glyph = Tab->ArrowButton()->Glyph();
  ASSERT_EQ(glyph->Width(), 24);
  ASSERT_EQ(glyph->Height(), 24);
  // The bottom-left pixel holds the transparent key colour, so the key is read from there.
  EXPECT_EQ(glyph->Canvas()->GetPixel(0, 23), clFuchsia) << "the transparent colour";
  EXPECT_EQ(glyph->Canvas()->GetPixel(7, 2), ink) << "the tip";
  EXPECT_EQ(glyph->Canvas()->GetPixel(9, 10), clWhite) << "inside the pointer";
  TestInput::Flush();
  auto picture = GrabControlImage(Host);
  TSpeedButton* arrow = Tab->ArrowButton();
  TPoint o = arrow->ClientToScreen({0, 0});
  Integer inked = 0, keyed = 0;
  for (Integer y = 0; y < arrow->Height(); ++y)
    for (Integer x = 0; x < arrow->Width(); ++x) {
      // Maps the arrow button's screen origin into the grabbed host picture by subtracting the
      // host's Left and Top. For example, screen point (50, 30) on a host at (10, 10) becomes (40,
      // 20).
      TColor c = picture->Canvas()->GetPixel(o.X - Host->Left() + x, o.Y - Host->Top() + y);
      inked += c == ink;
      keyed += c == clFuchsia;
    }
  EXPECT_GE(inked, 40) << "the outline of the pointer";
  EXPECT_EQ(keyed, 0) << "the transparent colour is left out";
}

// The palette picture is saved only when KORVEX_PICTURE_DIR is set, and the checks run either way.
// One pixel inside the face of the sticky, Shift-armed button must be blue. The manager is
// disarmed before the form is built.
TEST_F(PaletteTest, PicturesOfThePaletteAndOfAFormWithIcons) {
  // The palette with an armed sticky button.
  Tab->SetTabIndex(0);
  ClickButton(IndexOnPage("TButton"), MK_SHIFT);
  TestInput::Flush();
  auto palette = GrabControlImage(Host);
  const char* dir = std::getenv("KORVEX_PICTURE_DIR");
  if (dir) SaveBitmapAsPng(palette.get(), String(dir) + "/palette_standard.png");
  TRect face = Panel()->ButtonRect(IndexOnPage("TButton"));
  TPoint corner = Panel()->ClientToScreen({face.Left + 1, face.Top + 1});
  EXPECT_EQ(palette->Canvas()->GetPixel(corner.X - Host->Left(), corner.Y - Host->Top()), clBlue)
      << "the sticky frame";
  DesignerManager()->SetArmedClass(nullptr);

  // A form with two controls and two icons with captions.
  auto* form = new TForm(nullptr);
  form->SetName("Form1");
  form->SetBounds(80, 120, 320, 200);
  form->Show();
  auto* designer = new TzFormDesigner(nullptr);
  designer->SetShowCaptions(true);
  designer->SetTarget(form);
  designer->SetActive(true);
  designer->InsertNewComponent(TButton::StaticClass(), form, 16, 16, 0, 0);
  designer->InsertNewComponent(TEdit::StaticClass(), form, 16, 56, 0, 0);
  // The timer and the dialog get icons with captions, because SetShowCaptions was on before the
  // target was set. The button and edit get no icons.
  TComponent* timer = designer->InsertNewComponent(TTimer::StaticClass(), form, 190, 20, 0, 0);
  designer->InsertNewComponent(TOpenDialog::StaticClass(), form, 262, 20, 0, 0);
  TestInput::Flush();
  auto shot = GrabControlImage(form);
  if (dir) SaveBitmapAsPng(shot.get(), String(dir) + "/form_icons.png");
  TControl* icon = designer->FindIcon(timer);
  ASSERT_NE(icon, nullptr);
  // The class's own picture, and no icons for the controls.
  TBitmap* own = PackageMng()->FindEntry(TTimer::StaticClass())->Bitmap();
  EXPECT_EQ(static_cast<TComponentIcon*>(icon)->Bitmap()->Width(), own->Width());
  EXPECT_EQ(designer->FindIcon(form->FindComponent("Button1")), nullptr);
  EXPECT_EQ(designer->FindIcon(form->FindComponent("Edit1")), nullptr);
  TPoint inside = icon->ClientToScreen({2, 2});
  // GetPixel returns plain RGB, so the system colour clBtnFace is converted before comparing.
  EXPECT_EQ(shot->Canvas()->GetPixel(inside.X - form->Left(), inside.Y - form->Top()),
            ColorToRGB(clBtnFace));
  delete designer;
  delete form;
}

}  // namespace
