// The standard catalogue as start-up registers it: page order, button order,
// classes without palette button, and the registrations later views read.
#include <gtest/gtest.h>

#include "formfiles/FormFiles.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "registry/DesignEnvironment.h"
#include "registry/PackageMng.h"
#include "registry/StdCatalogue.h"

namespace {

// Runs once per suite: the application, the design environment and the standard catalogue are set
// up, and every test reads the process-wide PackageMng() and StdCatalogue().
class StdCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    InitDesignEnvironment();
    RegisterStandardCatalogue();
  }
  // Scans every entry in registry order, so the names come out in the page's button order.
  static std::vector<String> ClassesOn(const String& page) {
    std::vector<String> names;
    TPackageMng* r = PackageMng();
    for (Integer i = 0; i < r->EntryCount(); ++i)
      if (r->Entry(i)->Page() == page) names.push_back(r->Entry(i)->ComponentClass()->ClassName);
    return names;
  }
  // The catalogue's pages in registry order (other tests of the same
  // process may have added pages of their own to the process-wide registry).
  static std::vector<String> Pages() {
    std::vector<String> pages;
    for (Integer i = 0; i < PackageMng()->Pages()->Count(); ++i)
      if (IsCataloguePage(PackageMng()->Pages()->Strings(i)))
        pages.push_back(PackageMng()->Pages()->Strings(i));
    return pages;
  }
  // Exact, case-sensitive match against the eight catalogue pages, so pages from other tests in
  // the process are skipped.
  static bool IsCataloguePage(const String& page) {
    for (const char* p : {"Standard", "Additional", "Win32", "System", "Dialogs", "Data Controls",
                          "Data Access", "ADO"})
      if (page == p) return true;
    return false;
  }
};

TEST_F(StdCatalogueTest, PagesComeInRegistrationOrder) {
  EXPECT_EQ(Pages(), (std::vector<String>{"Standard", "Additional", "Win32", "System", "Dialogs",
                                          "Data Controls", "Data Access", "ADO"}));
}

TEST_F(StdCatalogueTest, EveryPageHoldsItsClassesInButtonOrder) {
  struct Case {
    String Page;
    std::vector<String> Classes;
  };
  // Standard begins with the Frames placeholder, the registry's first entry.
  const Case cases[] = {
      {"Standard",
       {"Frames", "TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox",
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
  for (const Case& c : cases) EXPECT_EQ(ClassesOn(c.Page), c.Classes) << c.Page;
}

TEST_F(StdCatalogueTest, EveryPaletteClassHasItsOwnBitmapAndStreamsByName) {
  TPackageMng* r = PackageMng();
  // Each catalogue entry's bitmap must match its own resource in size, and GetClass must find the
  // class by name so forms can stream it.
  for (Integer i = 0; i < r->EntryCount(); ++i) {
    TComponentClassInfo* e = r->Entry(i);
    if (!IsCataloguePage(e->Page())) continue;
    const String& name = e->ComponentClass()->ClassName;
    EXPECT_TRUE(e->HasValidBitmap()) << name;
    // The entry's picture is the class's own resource, not a fall-back.
    TBitmap own;
    String resource = name == "Frames" ? String("FRAMES") : name;
    // Resource names are the class names in upper case, e.g. TButton becomes TBUTTON; the Frames
    // placeholder uses FRAMES.
    for (char& ch : resource) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    own.LoadFromResourceName(resource);
    EXPECT_EQ(own.Width(), e->Bitmap()->Width()) << name;
    EXPECT_EQ(own.Height(), e->Bitmap()->Height()) << name;
    EXPECT_EQ(GetClass(name), e->ComponentClass()) << name;
  }
}

TEST_F(StdCatalogueTest, ClassesWithoutPaletteButton) {
  struct Case {
    String Name;
    bool NoIcon;
  };
  // TMenuItem, TAction, TField and TDesignerEvents are no-icon classes; TToolButton and TTabSheet
  // are not, yet still have no palette entry; TButton and TTimer are ordinary.
  const Case cases[] = {{"TMenuItem", true},       {"TAction", true},      {"TField", true},
                        {"TDesignerEvents", true}, {"TToolButton", false}, {"TTabSheet", false},
                        {"TButton", false},        {"TTimer", false}};
  for (const Case& c : cases) {
    TClass cls = GetClass(c.Name);
    ASSERT_NE(cls, nullptr) << c.Name;
    EXPECT_EQ(PackageMng()->IsNoIconClass(cls), c.NoIcon) << c.Name;
    if (c.NoIcon || c.Name == "TToolButton" || c.Name == "TTabSheet") {
      EXPECT_EQ(PackageMng()->FindEntry(cls), nullptr) << c.Name << " has no palette button";
    }
  }
}

TEST_F(StdCatalogueTest, AFormWithToolButtonsAndTabSheetsReads) {
  TForm form(nullptr);
  // Both classes have no palette button, but the form file still reads because each is a
  // registered class.
  TFileStream file(String(KORVEX_FIXTURES_DIR) + "/toolbar_pages.dfm", fmOpenRead);
  ReadFormFromStream(file, &form, nullptr, nullptr, nullptr);
  TComponent* button = form.FindComponent("ToolButton1");
  TComponent* sheet = form.FindComponent("TabSheet1");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(button->ClassName(), "TToolButton");
  EXPECT_EQ(sheet->ClassName(), "TTabSheet");
}

TEST_F(StdCatalogueTest, PropertyCategories) {
  struct Case {
    String Class;
    String Property;
    String Type;
    std::vector<String> Categories;
  };
  // Categories depend on the class, property name and type name: PasswordChar is Localizable on
  // TEdit but has none on TButton, and an empty list means no category.
  const Case cases[] = {
      {"TButton", "Caption", "TCaption", {"Action", "Visual", "Localizable"}},
      {"TButton", "OnDragDrop", "TDragDropEvent", {"Drag, Drop and Docking"}},
      {"TButton", "HelpKeyword", "String", {"Help and Hints"}},
      {"TButton", "Font", "TFont", {"Visual", "Localizable"}},
      {"TButton", "PopupMenu", "TComponent", {"Linkage"}},
      {"TButton", "OnMouseMove", "TMouseMoveEvent", {"Input"}},
      {"TEdit", "PasswordChar", "Char", {"Localizable"}},
      {"TButton", "PasswordChar", "Char", {}},
      {"TADOTable", "ConnectionString", "WideString", {"Database"}},
      {"TADOTable", "MasterFields", "WideString", {"Database"}},
      {"TDBEdit", "DataField", "WideString", {"Database"}},
      {"TOpenPictureDialog", "Filter", "String", {"Localizable"}},
      {"TListBox", "Items", "TStrings", {"Localizable"}},
  };
  for (const Case& c : cases) {
    TClass cls = GetClass(c.Class);
    ASSERT_NE(cls, nullptr) << c.Class;
    EXPECT_EQ(StdCatalogue()->CategoriesOf(cls, c.Property, c.Type), c.Categories)
        << c.Class << "." << c.Property;
  }
}

TEST_F(StdCatalogueTest, EditorsOfTheNearestRegisteredAncestor) {
  struct Case {
    String Class;
    String Editor;
  };
  // Each class gets the editor of its nearest registered ancestor: TADODataSet has its own,
  // TADOTable falls back to TDataSetEditor, and TButton gets the empty name.
  const Case cases[] = {{"TMainMenu", "TzMenuEditor"},
                        {"TPopupMenu", "TzMenuEditor"},
                        {"TTabSheet", "TPageControlEditor"},
                        {"TToolButton", "TToolbarEditor"},
                        {"TADODataSet", "TADODataSetEditor"},
                        {"TADOTable", "TDataSetEditor"},
                        {"TOpenPictureDialog", "TCommonDialogEditor"},
                        {"TImageList", "TkxImageListComponentEditor"},
                        {"TDBGrid", "TDBGridEditor"},
                        {"TButton", ""}};
  for (const Case& c : cases) {
    TClass cls = GetClass(c.Class);
    ASSERT_NE(cls, nullptr) << c.Class;
    EXPECT_EQ(StdCatalogue()->ComponentEditorFor(cls), c.Editor) << c.Class;
  }
}

TEST_F(StdCatalogueTest, PropertyEditorsAndNodeClasses) {
  TStdCatalogue* cat = StdCatalogue();
  // Property editors match class, property and type; an empty name means no editor is registered,
  // as for Hint.
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TDataSource"), "DataSet", "TDataSet"),
            "TDataSetProperty");
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TADOQuery"), "ConnectionString", "WideString"),
            "TConnectionStringProperty");
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TADOTable"), "MasterFields", "WideString"),
            "TADOTableFieldLinkProperty");
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TButton"), "Color", "TColor"), "TExtColorProperty");
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TButton"), "Caption", "TCaption"), "TCaptionProperty");
  EXPECT_EQ(cat->PropertyEditorFor(GetClass("TButton"), "Hint", "String"), "");
  // The boolean chooses root nodes: TForm and TPanel get root node classes, while TLabel and
  // TTimer fall back to the control and component nodes.
  EXPECT_EQ(cat->NodeClassFor(GetClass("TForm"), true), "TCustomFormRootSprig");
  EXPECT_EQ(cat->NodeClassFor(GetClass("TPanel"), true), "TWinControlRootSprig");
  EXPECT_EQ(cat->NodeClassFor(GetClass("TADOQuery"), false), "TADOQuerySprig");
  EXPECT_EQ(cat->NodeClassFor(GetClass("TLabel"), false), "TControlSprig");
  EXPECT_EQ(cat->NodeClassFor(GetClass("TTimer"), false), "TComponentSprig");
}

TEST_F(StdCatalogueTest, AdoClassesJoinTheControlsClassGroup) {
  // Each ADO class must report the same class group as TControl.
  for (const char* name : {"TADOConnection", "TADOQuery", "TRDSConnection"})
    EXPECT_EQ(ClassGroupOf(GetClass(name)), ClassGroupOf(TControl::StaticClass())) << name;
}

TEST_F(StdCatalogueTest, StandardActionsByCategoryAndFieldClasses) {
  const auto& actions = StdCatalogue()->ActionClasses;
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.front().ClassName, "TEditCopy");
  EXPECT_EQ(actions.back().ClassName, "TSendMail");
  std::vector<String> categories;
  // Categories are collected as runs of consecutive equal values, so the check also requires
  // actions of a category to be adjacent.
  for (const auto& a : actions)
    if (categories.empty() || categories.back() != a.Category) categories.push_back(a.Category);
  EXPECT_EQ(categories, (std::vector<String>{"Edit", "Format", "Help", "Window", "Dialog", "Search",
                                             "Tab", "List", "Internet"}));
  for (const auto& a : actions) {
    // An action's Class may be null; when it is set its name must match ClassName.
    if (a.Class) {
      EXPECT_EQ(a.Class->ClassName, a.ClassName);
    }
  }
  EXPECT_NE(actions.front().Class, nullptr);
  const auto& fields = StdCatalogue()->FieldClasses;
  // 31 field classes, from TStringField first to TWideMemoField last.
  ASSERT_EQ(fields.size(), 31u);
  EXPECT_EQ(fields.front()->ClassName, "TStringField");
  EXPECT_EQ(fields.back()->ClassName, "TWideMemoField");
}

}  // namespace
