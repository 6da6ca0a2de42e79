// Track bar, progress bar, up-down, hot key, animation and the calendars:
// streaming as form files show them, defaults, and how a user changes
// their values.
#include "test_comctrls_support.h"

#include <cmath>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/WinApi.h"

namespace {

// Name of a parameterized case, and the object lines placed into the form text.
struct TRoundTripCase {
  const char* Name;
  const char* Objects;
};

// Form-file fragments for the track bar, progress bar, up-down, hot key and animation; each one
// must be written back unchanged.
const TRoundTripCase kCases[] = {
    {"TrackBarWithSelection",
     "  object TrackBar1: TTrackBar\n"
     "    Left = 95\n"
     "    Top = 304\n"
     "    Width = 100\n"
     "    Height = 25\n"
     "    Max = 255\n"
     "    Min = 128\n"
     "    Position = 160\n"
     "    PositionToolTip = ptBottom\n"
     "    SelEnd = 255\n"
     "    SelStart = 128\n"
     "    ShowSelRange = False\n"
     "    TabOrder = 0\n"
     "    TickStyle = tsNone\n"
     "    OnChange = TrackBar1Change\n"
     "    OnKeyDown = TrackBar1KeyDown\n"
     "  end\n"},
    {"TrackBarVertical",
     "  object TrackBar1: TTrackBar\n"
     "    Left = 8\n"
     "    Top = 16\n"
     "    Width = 33\n"
     "    Height = 121\n"
     "    Hint = 'Speed'\n"
     "    Anchors = [akLeft]\n"
     "    LineSize = 12\n"
     "    Max = 100\n"
     "    Min = -100\n"
     "    Orientation = trVertical\n"
     "    ParentShowHint = False\n"
     "    PageSize = 0\n"
     "    Frequency = 5\n"
     "    Position = -50\n"
     "    ShowHint = True\n"
     "    TabOrder = 0\n"
     "    TickMarks = tmTopLeft\n"
     "    TickStyle = tsManual\n"
     "    Visible = False\n"
     "  end\n"},
    {"ProgressBars",
     "  object ProgressBar1: TProgressBar\n"
     "    Left = 8\n"
     "    Top = 88\n"
     "    Width = 201\n"
     "    Height = 17\n"
     "    Step = 5\n"
     "    TabOrder = 0\n"
     "  end\n"
     "  object ProgressBar2: TProgressBar\n"
     "    Left = 8\n"
     "    Top = 120\n"
     "    Width = 17\n"
     "    Height = 150\n"
     "    Max = 50\n"
     "    Orientation = pbVertical\n"
     "    Position = 20\n"
     "    Smooth = True\n"
     "    TabOrder = 1\n"
     "  end\n"},
    {"UpDownWithAssociate",
     "  object Edit1: TEdit\n"
     "    Left = 512\n"
     "    Top = 384\n"
     "    Width = 33\n"
     "    Height = 24\n"
     "    TabOrder = 0\n"
     "    Text = '5'\n"
     "  end\n"
     "  object UpDown1: TUpDown\n"
     "    Left = 545\n"
     "    Top = 384\n"
     "    Width = 17\n"
     "    Height = 24\n"
     "    Hint = 'Places'\n"
     "    Associate = Edit1\n"
     "    Min = 1\n"
     "    Max = 700\n"
     "    ParentShowHint = False\n"
     "    Position = 5\n"
     "    ShowHint = True\n"
     "    TabOrder = 1\n"
     "    Wrap = True\n"
     "    OnChangingEx = UpDown1ChangingEx\n"
     "    OnClick = UpDown1Click\n"
     "  end\n"},
    {"HotKeyAndAnimate",
     "  object HotKey1: THotKey\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 121\n"
     "    Height = 19\n"
     "    HotKey = 16467\n"
     "    InvalidKeys = [hcNone]\n"
     "    Modifiers = [hkCtrl]\n"
     "    TabOrder = 0\n"
     "  end\n"
     "  object Animate1: TAnimate\n"
     "    Left = 8\n"
     "    Top = 40\n"
     "    Width = 272\n"
     "    Height = 60\n"
     "    CommonAVI = aviCopyFiles\n"
     "    StopFrame = 34\n"
     "  end\n"},
};

class RangeRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTripCase> {};
TEST_P(RangeRoundTrip, WritesBackWhatItRead) { ExpectRoundTrip(FormText(GetParam().Objects)); }
// The case's Name becomes the test name, so a failure shows which fragment broke.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return String(info.param.Name); });

// Expected default width and height of a class, looked up by its registered name.
struct TDefaultSize {
  const char* Class;
  Integer Width;
  Integer Height;
};

// For each class, this creates an instance by name with no owner and compares its default bounds.
// It then checks that every stored published property outside the skip list equals its default, so
// a new control writes only its bounds and the skipped properties.
TEST_F(ComCtrlsTest, DefaultSizesOfTheWin32Page) {
  const TDefaultSize sizes[] = {
      {"TTabControl", 289, 193}, {"TPageControl", 289, 193}, {"TTrackBar", 150, 45}, {"TProgressBar", 150, 17},
      {"TUpDown", 16, 24},       {"THotKey", 121, 25},       {"TAnimate", 100, 80},  {"TDateTimePicker", 186, 21},
      {"TTreeView", 121, 97},    {"TListView", 250, 150},    {"TRichEdit", 185, 89}, {"THeaderControl", 150, 17},
      {"TStatusBar", 150, 19},   {"TToolBar", 150, 29},      {"TToolButton", 23, 22}, {"TCoolBar", 150, 75},
      {"TPageScroller", 150, 45}};
  for (const TDefaultSize& s : sizes) {
    TClass cls = GetClass(s.Class);
    ASSERT_NE(cls, nullptr) << s.Class;
    // With a null owner nothing else frees the component, so unique_ptr deletes it at the end of
    // each pass.
    std::unique_ptr<TComponent> c(cls->NewComponent(nullptr));
    auto* control = dynamic_cast<TControl*>(c.get());
    ASSERT_NE(control, nullptr) << s.Class;
    EXPECT_EQ(control->Width(), s.Width) << s.Class;
    EXPECT_EQ(control->Height(), s.Height) << s.Class;
    // A new control writes none of its published properties but its bounds
    // and the few without defaults.
    for (PPropInfo p : GetPropInfos(cls)) {
      // Class, method and float properties are not compared here.
      if (p->Kind() == tkClass || p->Kind() == tkMethod || p->Kind() == tkFloat) continue;
      String n = p->Name;
      if (n == "Left" || n == "Top" || n == "Width" || n == "Height" || n == "TabOrder" || n == "Caption" ||
          n == "HotKey" || n == "Hint" || n == "Indent" || n == "HelpKeyword" || n == "Text" || n == "Align")
        continue;
      // A property that is not stored is never written, so its value does not matter for this
      // check.
      if (!IsStoredProp(c.get(), p)) continue;
      EXPECT_TRUE(IsDefaultPropertyValue(c.get(), p)) << s.Class << "." << n;
    }
  }
}

TEST_F(ComCtrlsTest, TrackBarKeepsItsPositionInRangeAndReportsChanges) {
  auto* t = Make<TTrackBar>();
  struct TCounter : TObject {
    Integer N = 0;
    void Change(TObject*) { ++N; }
  } counter;
  t->OnChange.SetMethod(MakeMethod<&TCounter::Change>(&counter));
  // 7 is inside the range, so the position changes and OnChange fires once.
  t->SetPosition(7);
  EXPECT_EQ(counter.N, 1);
  t->SetPosition(50);
  // The clamp to 10 shows that a new track bar has a Max of 10.
  EXPECT_EQ(t->Position(), 10) << "clamped to Max";
  // Lowering Max below the position pulls the position down to 5.
  t->SetMax(5);
  EXPECT_EQ(t->Position(), 5);
  // A Min of 8, above Max 5, raises Max to 8, and the position follows to 8.
  t->SetMin(8);
  EXPECT_EQ(t->Max(), 8) << "the range never inverts";
  EXPECT_EQ(t->Position(), 8);
  // The native slider follows and reports a person's changes.
  t->SetMax(20);
  t->SetFocus();
  TestInput::Flush();
  Integer before = counter.N;
  TestInput::KeyPress(t, VK_RIGHT);
  // One press of the right arrow moves the position by one, from 8 to 9.
  EXPECT_EQ(t->Position(), 9);
  EXPECT_GT(counter.N, before);
  t->SetOrientation(trVertical);
  // The default 150 by 45 becomes 45 by 150.
  EXPECT_EQ(t->Width(), 45) << "turning swaps the sides";
  EXPECT_EQ(t->Height(), 150);
}

TEST_F(ComCtrlsTest, ProgressBarStepsAndWraps) {
  auto* p = Make<TProgressBar>();
  // Two steps of 40 from 0 give 80; the third would give 120, beyond the end, so the position
  // starts over from Min and lands on 19.
  p->SetStep(40);
  p->StepIt();
  p->StepIt();
  EXPECT_EQ(p->Position(), 80);
  p->StepIt();
  EXPECT_EQ(p->Position(), 19) << "past the end starts again from Min";
  // A position below the range is clamped up to 0.
  p->SetPosition(-5);
  EXPECT_EQ(p->Position(), 0);
}

TEST_F(ComCtrlsTest, UpDownStepsItsAssociateAndWraps) {
  auto* edit = Make<TEdit>();
  edit->SetBounds(10, 10, 60, 21);
  auto* ud = Make<TUpDown>();
  ud->SetMin(1);
  ud->SetMax(3);
  ud->SetPosition(2);
  ud->SetAssociate(edit);
  // The up-down takes the edit's right side. With its default width of 16, the edit shrinks from
  // 60 to 44 and the up-down's Left becomes 10 + 44 = 54.
  EXPECT_EQ(ud->Left(), edit->Left() + edit->Width()) << "placed at the right of its buddy";
  EXPECT_EQ(edit->Width(), 60 - ud->Width()) << "the buddy gives up the width";
  EXPECT_EQ(ud->Height(), edit->Height());
  // Associating writes the current position, 2, into the edit.
  EXPECT_EQ(edit->GetText(), "2");
  // Clicking the upper button goes up.
  TestInput::Click(ud, {ud->Width() / 2, 2});
  EXPECT_EQ(ud->Position(), 3);
  EXPECT_EQ(edit->GetText(), "3");
  TestInput::Click(ud, {ud->Width() / 2, 2});
  // The position is already at Max 3 and Wrap is off, so another upward click leaves it at 3.
  EXPECT_EQ(ud->Position(), 3) << "no wrap: stays at Max";
  ud->SetWrap(true);
  // With Wrap on, a step past Max 3 goes around to Min 1.
  ud->Click(btNext);
  EXPECT_EQ(ud->Position(), 1);
  // Typing in the buddy sets the position.
  edit->SetText("2");
  EXPECT_EQ(ud->Position(), 2);
  ud->SetMax(5000);
  ud->SetPosition(1234);
  // With Max 5000 the edit shows 1234 with a thousands separator, while Position still reads the
  // plain number.
  EXPECT_EQ(edit->GetText(), "1,234") << "thousands separators";
  EXPECT_EQ(ud->Position(), 1234);
  // OnChangingEx can refuse a step and sees where it would go.
  struct TGuard : TObject {
    SmallInt Seen = 0;
    // Records the value the step would reach and refuses the step by clearing allow.
    void Changing(TObject*, bool& allow, SmallInt v, TUpDownDirection) {
      Seen = v;
      allow = false;
    }
  } guard;
  ud->OnChangingEx.SetMethod(MakeMethod<&TGuard::Changing>(&guard));
  ud->Click(btPrev);
  // btPrev from 1234 would give 1233; the refusal keeps the position at 1234.
  EXPECT_EQ(guard.Seen, 1233);
  EXPECT_EQ(ud->Position(), 1234);
  // A second up-down cannot share the buddy.
  auto* other = Make<TUpDown>();
  // The edit already has an up-down, so associating a second one throws.
  EXPECT_THROW(other->SetAssociate(edit), EInvalidOperation);
  delete edit;
  // Freeing the edit clears the up-down's reference, so Associate no longer points at it.
  EXPECT_EQ(ud->Associate(), nullptr);
}

TEST_F(ComCtrlsTest, HotKeyCapturesKeysWithTheInvalidKeyRule) {
  auto* hk = Make<THotKey>();
  // A new hot key control starts as Alt+A.
  EXPECT_EQ(hk->HotKey(), scAlt | 'A');
  hk->SetFocus();
  TestInput::Flush();
  // Ctrl+K pressed while the control has focus becomes the hot key, shown as "Ctrl + K".
  TestInput::KeyPress(hk, 'K', TShiftState{ssCtrl});
  EXPECT_EQ(hk->HotKey(), scCtrl | 'K');
  EXPECT_EQ(hk->GetText(), "Ctrl + K");
  // A plain key is an invalid combination: the modifiers replace it.
  TestInput::KeyPress(hk, 'B');
  EXPECT_EQ(hk->HotKey(), scAlt | 'B');
  // With an empty set no combination is invalid, so a plain F5 is kept as pressed.
  hk->SetInvalidKeys(THKInvalidKeys{});
  TestInput::KeyPress(hk, VK_F5);
  EXPECT_EQ(hk->HotKey(), VK_F5);
  EXPECT_EQ(hk->GetText(), "F5");
}

TEST_F(ComCtrlsTest, AnimateSaysItCannotPlayVideoFiles) {
  auto* a = Make<TAnimate>();
  // A file name alone cannot be played: activating fails, Active stays false and LastError holds
  // the reason.
  a->SetFileName("/tmp/clip.avi");
  a->SetActive(true);
  EXPECT_FALSE(a->Active());
  EXPECT_NE(a->LastError().find("cannot be played"), String::npos) << a->LastError();
  // Choosing a common clip clears FileName and lets the control play.
  a->SetCommonAVI(aviFindFile);
  EXPECT_TRUE(a->FileName().empty());
  // Play starts playback and clears the last error; Seek then stops it.
  a->Play(1, 0, 2);
  EXPECT_TRUE(a->Active());
  EXPECT_TRUE(a->LastError().empty());
  a->Seek(3);
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(a->CurrentFrame(), 2);
}

// The pickers of a form file: dates and times as floats, the kinds and
// flags as written.
const char* kDatePickers =
    "  object DatePicker: TDateTimePicker\n"
    "    Left = 32\n"
    "    Top = 140\n"
    "    Width = 97\n"
    "    Height = 21\n"
    "    Date = 37027.000000000000000000\n"
    "    Time = 37027.000000000000000000\n"
    "    ParseInput = True\n"
    "    TabOrder = 0\n"
    "    OnChange = DatePickerChange\n"
    "  end\n"
    "  object TimePicker: TDateTimePicker\n"
    "    Left = 32\n"
    "    Top = 188\n"
    "    Width = 89\n"
    "    Height = 21\n"
    "    Date = 41352.578630590280000000\n"
    "    Time = 41352.578630590280000000\n"
    "    Kind = dtkTime\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object MonthCalendar1: TMonthCalendar\n"
    "    Left = 200\n"
    "    Top = 8\n"
    "    Width = 225\n"
    "    Height = 160\n"
    "    Date = 41352.000000000000000000\n"
    "    WeekNumbers = True\n"
    "    TabOrder = 2\n"
    "  end\n";

// Each read error becomes its own failure, so all of them are reported at once.
TEST_F(ComCtrlsTest, DatePickersReadTheirDatesAndTimesFromFormFiles) {
  auto read = ReadFormText(FormText(kDatePickers));
  for (const String& e : read->Errors) ADD_FAILURE() << e;
  TForm* f = read->Form();
  auto* date = dynamic_cast<TDateTimePicker*>(f->FindComponent("DatePicker"));
  auto* time = dynamic_cast<TDateTimePicker*>(f->FindComponent("TimePicker"));
  auto* cal = dynamic_cast<TMonthCalendar*>(f->FindComponent("MonthCalendar1"));
  ASSERT_TRUE(date && time && cal);
  // 37027.0 is exact in binary, so plain equality holds; the time picker's fractional value is
  // compared with a tolerance instead.
  EXPECT_EQ(date->DateTime(), 37027.0);
  EXPECT_TRUE(date->ParseInput());
  // The date picker's text gives no Kind, so it reads as dtkDate.
  EXPECT_EQ(date->Kind(), dtkDate);
  EXPECT_DOUBLE_EQ(time->DateTime(), 41352.578630590280);
  EXPECT_EQ(time->Kind(), dtkTime);
  EXPECT_EQ(cal->Date(), 41352.0);
  EXPECT_TRUE(cal->WeekNumbers());
  // Everything but the float values (whose text form the writer decides)
  // comes back as it was.
  String again = WriteFormText(*read, "TForm1");
  for (const char* line : {"    ParseInput = True\n", "    Kind = dtkTime\n", "    WeekNumbers = True\n",
                           "    OnChange = DatePickerChange\n"})
    EXPECT_NE(again.find(line), String::npos) << line << again;
  // DateMode is absent from the text, so it must stay at its default and not be written.
  EXPECT_EQ(again.find("DateMode"), String::npos) << again;
}

TEST_F(ComCtrlsTest, DatePickerKeepsTheTimeWhenTheDateChangesAndBackAgain) {
  auto* d = Make<TDateTimePicker>();
  // 13:30 on one date; the SetDate call below changes only the date part.
  d->SetDateTime(EncodeDateTime(2020, 5, 17, 13, 30, 0, 0));
  d->SetDate(EncodeDate(2021, 1, 2));
  Word y, mo, dd, h, mi, s, ms;
  DecodeDateTime(d->DateTime(), y, mo, dd, h, mi, s, ms);
  EXPECT_EQ(y, 2021);
  EXPECT_EQ(dd, 2);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(mi, 30);
  // SetTime changes only the time part, so the month stays 1, from 2 January 2021.
  d->SetTime(EncodeTime(8, 15, 0, 0));
  DecodeDateTime(d->DateTime(), y, mo, dd, h, mi, s, ms);
  EXPECT_EQ(mo, 1);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(mi, 15);
  // A date before MinDate is raised to MinDate, and a MaxDate below MinDate throws.
  d->SetMinDate(EncodeDate(2022, 1, 1));
  d->SetDate(EncodeDate(2021, 6, 1));
  EXPECT_GE(d->DateTime(), EncodeDate(2022, 1, 1)) << "clamped to MinDate";
  EXPECT_THROW(d->SetMaxDate(EncodeDate(2000, 1, 1)), EInvalidOperation);
  d->SetKind(dtkTime);
  // In time kind the display text is TimeToStr of the value.
  EXPECT_EQ(d->DisplayText(), TimeToStr(d->DateTime()));
}

TEST_F(ComCtrlsTest, MonthCalendarPicksDatesInItsWidget) {
  auto* m = Make<TMonthCalendar>();
  m->SetDate(EncodeDate(2024, 2, 10));
  m->HandleNeeded();
  struct TCounter : TObject {
    Integer N = 0;
    void Click(TObject*) { ++N; }
  } counter;
  m->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&counter));
  m->SetFocus();
  TestInput::Flush();
  // The arrow keys move the selection in the native calendar.
  TestInput::KeyPress(m, VK_RIGHT);
  // trunc drops the time part: one press moves the date from 10 to 11 February 2024, and OnClick
  // fires once.
  EXPECT_EQ(std::trunc(m->Date()), EncodeDate(2024, 2, 11));
  EXPECT_EQ(counter.N, 1);
}

}  // namespace
