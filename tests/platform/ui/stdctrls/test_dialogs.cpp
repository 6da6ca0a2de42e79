// The "Dialogs" page: the common dialog components as form files show them
// and as a running form uses them through the modal test seam, and the
// picture dialogs with their default filter.
#include "test_comctrls_support.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/stdctrls/ExtDlgs.h"

namespace {

// The picture dialogs with no Filter line keep their default filter. SavePictureDialog1 stores its
// own filter, which must come back as written.
TEST_F(StdCtrlsTest, DialogComponentsOfFormFilesRoundTrip) {
  ExpectRoundTrip(FormText("  object OpenDialog1: TOpenDialog\n"
                           "    DefaultExt = 'txt'\n"
                           "    Filter = 'Data (*.dat, *.txt)|*.dat;*.txt|All files (*.*)|*.*'\n"
                           "    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]\n"
                           "    Title = 'Select a problem file'\n"
                           "    Left = 536\n"
                           "    Top = 16\n"
                           "  end\n"
                           "  object SaveDialog1: TSaveDialog\n"
                           "    DefaultExt = 'csv'\n"
                           "    Filter = 'CSV (*.csv)|*.csv|All files (*.*)|*.*'\n"
                           "    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]\n"
                           "    Left = 568\n"
                           "    Top = 16\n"
                           "  end\n"
                           "  object OpenPictureDialog1: TOpenPictureDialog\n"
                           "    Left = 600\n"
                           "    Top = 16\n"
                           "  end\n"
                           "  object SavePictureDialog1: TSavePictureDialog\n"
                           "    Filter = 'Bitmaps (*.bmp)|*.bmp'\n"
                           "    Left = 632\n"
                           "    Top = 16\n"
                           "  end\n"));
}

TEST_F(StdCtrlsTest, PictureDialogsListThePictureFormats) {
  TOpenPictureDialog open(nullptr);
  // A new picture dialog takes the class's default filter, which lists at least *.bmp.
  EXPECT_EQ(open.Filter(), TOpenPictureDialog::DefaultFilter());
  EXPECT_NE(open.Filter().find("*.bmp"), String::npos) << open.Filter();
  EXPECT_FALSE(IsStoredProp(&open, GetPropInfo(&open, "Filter"))) << "the default filter is not written";
  open.SetFilter("Icons (*.ico)|*.ico");
  // Once the filter differs from the default, it is stored.
  EXPECT_TRUE(IsStoredProp(&open, GetPropInfo(&open, "Filter")));
  // The class chain is TSavePictureDialog, then TOpenPictureDialog, then TOpenDialog.
  EXPECT_TRUE(open.InheritsFrom(TOpenDialog::StaticClass()));
  TSavePictureDialog save(nullptr);
  EXPECT_TRUE(save.InheritsFrom(TOpenPictureDialog::StaticClass()));
}

TEST_F(StdCtrlsTest, PictureDialogsAnswerThroughTheSeam) {
  TOpenPictureDialog open(nullptr);
  open.SetDefaultExt("bmp");
  // The seam hands the next Execute this file name with mrOk, so Execute returns true without a
  // real dialog.
  ModalSeam::QueueFileName("/tmp/picture", mrOk);
  EXPECT_TRUE(open.Execute());
  // The queued name has no extension, so DefaultExt is appended: "/tmp/picture" becomes
  // "/tmp/picture.bmp".
  EXPECT_EQ(open.FileName(), "/tmp/picture.bmp") << "the default extension is added";
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "OpenDialog");
  TSavePictureDialog save(nullptr);
  // A queued mrCancel makes Execute return false. The log still records that a save dialog was
  // shown.
  ModalSeam::QueueResult(mrCancel);
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "SaveDialog");
  // Nobody to answer: the seam refuses loudly instead of blocking.
  ModalSeam::SetInteractive(false);
  EXPECT_THROW(open.Execute(), EModalNotAnswered);
}

}  // namespace
