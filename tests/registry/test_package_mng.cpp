// The component registry: palette pages and entries, icons with their
// fall-backs, renaming and resetting pages, custom modules, icon-less
// classes and frames.
#include <memory>

#include "RegistryFixture.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"
#include "registry/CustomModule.h"
#include "registry/PackageMng.h"
#include "resources/ProgramResources.h"

// Registry test classes: a base with its own palette bitmap, a descendant
// without one, a class with a bitmap that is too wide, and an orphan.
class TRegBase : public TComponent {
  // TRegBase gets its own 16 x 16 red TREGBASE bitmap in SetUp.
  DECLARE_CLASS(TRegBase, TComponent)
 public:
  explicit TRegBase(TComponent* owner) : TComponent(owner) {}
};
// TRegChild has no bitmap resource, so its entry falls back to TRegBase's.
class TRegChild : public TRegBase {
  DECLARE_CLASS(TRegChild, TRegBase)
 public:
  explicit TRegChild(TComponent* owner) : TRegBase(owner) {}
};
// TRegWide's TREGWIDE bitmap is 25 x 16, which the registry replaces with the NOICON image.
class TRegWide : public TComponent {
  DECLARE_CLASS(TRegWide, TComponent)
 public:
  explicit TRegWide(TComponent* owner) : TComponent(owner) {}
};
// TRegOrphan has no bitmap resource and its only ancestor here is TComponent.
class TRegOrphan : public TComponent {
  DECLARE_CLASS(TRegOrphan, TComponent)
 public:
  explicit TRegOrphan(TComponent* owner) : TComponent(owner) {}
};
// TRegControl derives from TControl and is not passed to RegisterClasses; it serves the
// data-module refusal test.
class TRegControl : public TControl {
  DECLARE_CLASS(TRegControl, TControl)
 public:
  explicit TRegControl(TComponent* owner) : TControl(owner) {}
};
// TRegFrame is the frame class the frame tests register with a template.
class TRegFrame : public TFrame {
  DECLARE_CLASS(TRegFrame, TFrame)
 public:
  explicit TRegFrame(TComponent* owner) : TFrame(owner) {}
};
IMPLEMENT_CLASS(TRegBase) {}
IMPLEMENT_CLASS(TRegChild) {}
IMPLEMENT_CLASS(TRegWide) {}
IMPLEMENT_CLASS(TRegOrphan) {}
IMPLEMENT_CLASS(TRegControl) {}
IMPLEMENT_CLASS(TRegFrame) {}

namespace {

// A one-colour bitmap resource of the given size under name.
void RegisterBitmapResource(const String& name, Integer width, Integer height, TColor color) {
  // keep holds every stream until the process ends, so the memory handed to RegisterResource stays
  // valid after this function returns.
  static std::vector<std::unique_ptr<TMemoryStream>> keep;
  TBitmap bitmap(width, height);
  bitmap.Canvas()->Brush()->SetColor(color);
  // The whole bitmap is filled, so any pixel, such as the one PixelOf reads, shows the colour.
  bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
  auto data = std::make_unique<TMemoryStream>();
  bitmap.SaveToStream(*data);
  RegisterResource(name, RT_BITMAP, data->Memory(), data->Size());
  keep.push_back(std::move(data));
}

// Builds the scripted reply for the frame-selection modal: Result is the modal result, Text the
// chosen class name.
TModalAnswer FrameAnswer(Integer result, const String& frameClass) {
  TModalAnswer answer;
  answer.Result = result;
  answer.Text = frameClass;
  answer.Kind = "SelectFrame";
  return answer;
}

// Pixel (2, 2) lies inside every bitmap used here, so its colour tells which image an entry got.
TColor PixelOf(const TComponentClassInfo* entry) { return entry->Bitmap()->Pixel(2, 2); }

class PackageMngTest : public RegistryTest {
 protected:
  // Program resources are registered for every test, while the test classes and their bitmaps are
  // registered by the first test only, through the static once flag, and then kept by the whole
  // process.
  void SetUp() override {
    RegistryTest::SetUp();
    RegisterProgramResources();
    static bool once = false;
    if (!once) {
      once = true;
      RegisterClasses({TRegBase::StaticClass(), TRegChild::StaticClass(), TRegWide::StaticClass(),
                       TRegOrphan::StaticClass(), TRegFrame::StaticClass()});
      RegisterBitmapResource("TREGBASE", 16, 16, clRed);
      RegisterBitmapResource("TREGWIDE", 25, 16, clBlue);
    }
    // Listener hears palette notifications only, so Log counts the RegistryChanged broadcasts.
    Manager.AddListener(static_cast<IPaletteNotify*>(&Listener));
  }
  // The registry loads the FRAMES bitmap when it is constructed, before SetUp.
  bool ResourcesRegistered = (RegisterProgramResources(), true);
  TDesignerManager Manager;
  std::vector<std::string> Log;
  TRecordingListener Listener{"palette", &Log};
  // Registry is built with the manager and its RegistryChanged broadcasts reach Listener.
  TPackageMng Registry{&Manager};

  std::vector<String> PageList() const {
    std::vector<String> pages;
    for (Integer i = 0; i < Registry.Pages()->Count(); ++i) pages.push_back(Registry.Pages()->Strings(i));
    return pages;
  }
  // Counts only RegistryChanged lines; other palette lines in Log are ignored.
  Integer RegistryChanges() const {
    Integer n = 0;
    for (const auto& l : Log)
      if (l == "palette: RegistryChanged") ++n;
    return n;
  }
};

TEST_F(PackageMngTest, TheFramePlaceholderComesFirst) {
  // A fresh registry holds the Frames placeholder alone, on page Standard, at index 0.
  ASSERT_EQ(Registry.EntryCount(), 1);
  TComponentClassInfo* frames = Registry.Entry(0);
  EXPECT_EQ(frames->ComponentClass(), Frames::StaticClass());
  EXPECT_EQ(frames->ComponentClass()->ClassName, "Frames");
  EXPECT_EQ(frames->Page(), "Standard");
  EXPECT_TRUE(frames->HasValidBitmap()) << "the FRAMES bitmap";
  EXPECT_EQ(Registry.Pages()->Count(), 0) << "the page list does not learn Standard from the placeholder";
}

TEST_F(PackageMngTest, PagesAreAppendedOnceAndEntriesFilled) {
  Registry.RegisterPaletteClasses("Standard", {TRegBase::StaticClass()});
  Registry.RegisterPaletteClasses("Additional", {TRegChild::StaticClass(), TRegOrphan::StaticClass()});
  // standard matches Standard regardless of case, so no third page is added, yet the entry keeps
  // the spelling it was given.
  Registry.RegisterPaletteClasses("standard", {TRegWide::StaticClass()});
  EXPECT_EQ(PageList(), (std::vector<String>{"Standard", "Additional"})) << "pages compare without regard to case";
  EXPECT_EQ(RegistryChanges(), 3) << "one change per registration call";

  TComponentClassInfo* child = Registry.FindEntry(TRegChild::StaticClass());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Page(), "Additional");
  EXPECT_EQ(child->DefaultPage(), "Additional");
  EXPECT_FALSE(child->Hidden());
  EXPECT_EQ(child->HintText(), u"TRegChild");
  // Defaults for a new entry: its page is also its default page, it is not hidden, its hint is the
  // class name and its order key is 0.
  EXPECT_EQ(child->OrderKey(), 0);
  EXPECT_EQ(Registry.FindEntry(TRegWide::StaticClass())->Page(), "standard");
  // Case-insensitive lookup; index 3 because Frames, TRegBase and TRegChild come before
  // TRegOrphan.
  EXPECT_EQ(Registry.IndexOfClassName("tregorphan"), 3);
  EXPECT_EQ(Registry.IndexOfClassName("TNothing"), -1);
  // TComponent is an ancestor of every registered class but has no entry of its own, so the lookup
  // fails.
  EXPECT_EQ(Registry.FindEntry(TComponent::StaticClass()), nullptr) << "exactly that class";
}

TEST_F(PackageMngTest, IconsFallBackToTheAncestorThenToNoIcon) {
  Registry.RegisterPaletteClasses("Standard",
                                  {TRegBase::StaticClass(), TRegChild::StaticClass(), TRegWide::StaticClass(),
                                   TRegOrphan::StaticClass()});
  TBitmap noIcon;
  // NOICON is the fall-back image the wide and orphan classes are compared with.
  noIcon.LoadFromResourceName("NOICON");
  ASSERT_FALSE(noIcon.Empty());

  TComponentClassInfo* base = Registry.FindEntry(TRegBase::StaticClass());
  EXPECT_TRUE(base->HasValidBitmap());
  EXPECT_EQ(PixelOf(base), clRed) << "its own resource";
  TComponentClassInfo* child = Registry.FindEntry(TRegChild::StaticClass());
  // TRegChild has no resource, so it takes the red 16 x 16 bitmap of TRegBase, its nearest
  // registered ancestor.
  EXPECT_EQ(PixelOf(child), clRed) << "the nearest registered ancestor's bitmap";
  EXPECT_EQ(child->Bitmap()->Width(), 16);

  // Neither class ends with a usable image of its own: TRegWide's is too wide and TRegOrphan has
  // none, so both show NOICON.
  for (TClass cls : {TRegWide::StaticClass(), TRegOrphan::StaticClass()}) {
    TComponentClassInfo* e = Registry.FindEntry(cls);
    EXPECT_TRUE(e->HasValidBitmap()) << cls->ClassName;
    EXPECT_EQ(e->Bitmap()->Width(), noIcon.Width()) << cls->ClassName << ": a 25 x 16 bitmap is replaced";
    EXPECT_EQ(PixelOf(e), noIcon.Pixel(2, 2)) << cls->ClassName;
  }
}

TEST_F(PackageMngTest, TheSameClassMayBeRegisteredTwice) {
  Registry.RegisterPaletteClasses("A", {TRegBase::StaticClass()});
  Registry.RegisterPaletteClasses("B", {TRegBase::StaticClass()});
  // 3 counts Frames and two TRegBase entries: a repeated class is not merged, and FindEntry
  // returns the earlier one.
  EXPECT_EQ(Registry.EntryCount(), 3);
  EXPECT_EQ(Registry.FindEntry(TRegBase::StaticClass())->Page(), "A") << "the first entry is found";
}

TEST_F(PackageMngTest, FiltersAndListenersDecidePageAndAcceptance) {
  // Also registered as host listener so the register-component query reaches it; it is removed at
  // the end of the test.
  Manager.AddListener(static_cast<IDesignerHostListener*>(&Listener));
  std::vector<std::string> filtered;
  // The filter gets each class with in-out page and accept values: TRegOrphan is refused and
  // TRegChild moved to Filtered.
  Registry.OnFilterRegistration = [&](TClass cls, String& page, bool& accept) {
    filtered.push_back(cls->ClassName);
    if (cls == TRegOrphan::StaticClass()) accept = false;
    if (cls == TRegChild::StaticClass()) page = "Filtered";
  };
  std::vector<TComponentClassInfo*> added;
  Registry.OnEntryAdded = [&](TComponentClassInfo* e) { added.push_back(e); };
  // With NewPage empty, TRegChild keeps the page the filter set, as checked below.
  Listener.NewPage = "";
  Registry.RegisterPaletteClasses("Standard",
                                  {TRegBase::StaticClass(), TRegChild::StaticClass(), TRegOrphan::StaticClass()});
  EXPECT_EQ(filtered.size(), 3u);
  EXPECT_EQ(Registry.FindEntry(TRegOrphan::StaticClass()), nullptr);
  EXPECT_EQ(Registry.FindEntry(TRegChild::StaticClass())->Page(), "Filtered");
  // OnEntryAdded fires only for the two classes that were accepted.
  EXPECT_EQ(added.size(), 2u);
  // The listener is asked only for the classes the filter accepted.
  Integer asked = 0;
  for (const auto& l : Log)
    if (l.find("RegisterComponent") != std::string::npos) ++asked;
  EXPECT_EQ(asked, 2);

  // A listener's refusal also keeps the class out of the registry.
  Listener.Refuse = true;
  Registry.RegisterPaletteClasses("Standard", {TRegWide::StaticClass()});
  EXPECT_EQ(Registry.FindEntry(TRegWide::StaticClass()), nullptr);
  Manager.RemoveListener(static_cast<IDesignerHostListener*>(&Listener));
}

TEST_F(PackageMngTest, RenamingOntoAnExistingPageMergesThePages) {
  Registry.RegisterPaletteClasses("Standard", {TRegBase::StaticClass()});
  Registry.RegisterPaletteClasses("Additional", {TRegChild::StaticClass(), TRegOrphan::StaticClass()});
  Registry.RegisterPaletteClasses("System", {TRegWide::StaticClass()});
  Log.clear();
  // Renaming onto a page that exists merges the two: Additional leaves the list, its entries move
  // to Standard, and one RegistryChanged is sent.
  Registry.RenamePage("Additional", "Standard");
  EXPECT_EQ(PageList(), (std::vector<String>{"Standard", "System"}));
  EXPECT_EQ(Registry.FindEntry(TRegChild::StaticClass())->Page(), "Standard");
  EXPECT_EQ(Registry.FindEntry(TRegOrphan::StaticClass())->Page(), "Standard");
  EXPECT_EQ(RegistryChanges(), 1);

  Registry.RenamePage("System", "Win32");
  // A rename to a new name keeps the page's place in the list.
  EXPECT_EQ(PageList(), (std::vector<String>{"Standard", "Win32"})) << "a new name takes the old one's place";
  EXPECT_EQ(Registry.FindEntry(TRegWide::StaticClass())->Page(), "Win32");
  // No page is named system any more, so TRegWide stays on Win32.
  Registry.RenamePage("system", "Other");
  EXPECT_EQ(Registry.FindEntry(TRegWide::StaticClass())->Page(), "Win32") << "entries compare pages exactly";
}

TEST_F(PackageMngTest, ResetPaletteSortsByOrderKeyAndRestoresPages) {
  Registry.RegisterPaletteClasses("Standard", {TRegBase::StaticClass(), TRegChild::StaticClass()});
  Registry.RegisterPaletteClasses("Additional", {TRegWide::StaticClass(), TRegOrphan::StaticClass()});
  Registry.FindEntry(TRegBase::StaticClass())->SetOrderKey(5);
  Registry.FindEntry(TRegChild::StaticClass())->SetOrderKey(2);
  Registry.FindEntry(TRegWide::StaticClass())->SetOrderKey(2);
  Registry.FindEntry(TRegOrphan::StaticClass())->SetOrderKey(1);
  Registry.FindEntry(TRegChild::StaticClass())->SetPage("Moved");
  Registry.FindEntry(TRegWide::StaticClass())->SetHidden(true);
  Log.clear();
  // ResetPalette sorts entries by order key, keeping the order of equal keys: Frames 0, TRegOrphan
  // 1, TRegChild 2, TRegWide 2, TRegBase 5. It also puts each entry back on its default page and
  // unhides it, with one RegistryChanged.
  Registry.ResetPalette();
  std::vector<String> order;
  for (Integer i = 0; i < Registry.EntryCount(); ++i) order.push_back(Registry.Entry(i)->ComponentClass()->ClassName);
  EXPECT_EQ(order, (std::vector<String>{"Frames", "TRegOrphan", "TRegChild", "TRegWide", "TRegBase"}))
      << "stable: equal keys keep their order";
  EXPECT_EQ(PageList(), (std::vector<String>{"Standard", "Additional"}));
  EXPECT_EQ(Registry.FindEntry(TRegChild::StaticClass())->Page(), "Standard");
  EXPECT_FALSE(Registry.FindEntry(TRegWide::StaticClass())->Hidden());
  EXPECT_EQ(RegistryChanges(), 1);
}

TEST_F(PackageMngTest, EntryChangesAndMovesAnnounceTheRegistry) {
  Registry.RegisterPaletteClasses("Standard", {TRegBase::StaticClass(), TRegChild::StaticClass()});
  Log.clear();
  TComponentClassInfo* base = Registry.FindEntry(TRegBase::StaticClass());
  base->SetPage("Standard");
  base->SetHidden(false);
  // Setters given the value already held send nothing.
  EXPECT_EQ(RegistryChanges(), 0) << "unchanged values";
  base->SetHidden(true);
  base->SetPage("Other");
  EXPECT_EQ(RegistryChanges(), 2);

  // Moving TRegBase to index 0 puts it before the Frames placeholder and sends one change.
  Registry.MoveEntry(base, 0);
  EXPECT_EQ(Registry.Entry(0), base);
  EXPECT_EQ(RegistryChanges(), 3);
  // stranger is built with this registry but never added, so MoveEntry finds nothing to move.
  TComponentClassInfo stranger(&Registry, TRegOrphan::StaticClass(), "X");
  Registry.MoveEntry(&stranger, 0);
  EXPECT_EQ(RegistryChanges(), 3) << "an entry that is not there moves nothing";

  TStringList pages;
  pages.Add("One");
  pages.Add("Two");
  Registry.SetPages(&pages);
  EXPECT_EQ(PageList(), (std::vector<String>{"One", "Two"}));
  // SetPages replaces the page list with one change, and a later direct Add on Pages() sends
  // another.
  EXPECT_EQ(RegistryChanges(), 4);
  Registry.Pages()->Add("Three");
  EXPECT_EQ(RegistryChanges(), 5) << "any change of the page list";

  // Nested updates hold notifications until the outermost EndUpdate, which sends a single change.
  Registry.BeginUpdate();
  Registry.BeginUpdate();
  base->SetPage("Nested");
  Registry.EndUpdate();
  EXPECT_EQ(RegistryChanges(), 5);
  Registry.EndUpdate();
  EXPECT_EQ(RegistryChanges(), 6);
}

TEST_F(PackageMngTest, CustomModulesAreFoundNewestFirstAndCreatedOnce) {
  TFakeDesigner designer;
  Manager.SetCurrentDesigner(&designer);
  TDataModule dm(nullptr);
  TComponent plain(nullptr);
  EXPECT_EQ(Registry.CustomModuleFor(&dm), nullptr);
  // Later registrations are searched first, so a data module matches the TDataModule registration
  // (group 1) before the TComponent one.
  Registry.RegisterCustomModule(0, TComponent::StaticClass(), &NewCustomModule<TBaseCustomModule>);
  Registry.RegisterCustomModule(1, TDataModule::StaticClass(), &NewCustomModule<TzDMCustomModule>);
  ICustomModule* forDm = Registry.CustomModuleFor(&dm);
  ASSERT_NE(forDm, nullptr);
  EXPECT_NE(dynamic_cast<TzDMCustomModule*>(forDm), nullptr);
  // The created module takes the manager's current designer.
  EXPECT_EQ(static_cast<TBaseCustomModule*>(dynamic_cast<TzDMCustomModule*>(forDm))->Designer(), &designer);
  TDataModule other(nullptr);
  // A second data module gets the same module object, so each registration creates its module
  // once.
  EXPECT_EQ(Registry.CustomModuleFor(&other), forDm) << "one module per registration";
  // A plain component falls through to the TComponent registration and gets a module that is not
  // the data-module one.
  ICustomModule* forPlain = Registry.CustomModuleFor(&plain);
  ASSERT_NE(forPlain, nullptr);
  EXPECT_EQ(dynamic_cast<TzDMCustomModule*>(forPlain), nullptr);
  EXPECT_EQ(Registry.CustomModule(1)->Group, 1);
  // designer is a local, so it is no longer current when the test returns.
  Manager.SetCurrentDesigner(nullptr);
}

TEST_F(PackageMngTest, TheDataModuleModuleRefusesControls) {
  TDataModule dm(nullptr);
  TzDMCustomModule module(&dm, nullptr);
  TRegControl control(nullptr);
  TComponent component(nullptr);
  try {
    module.ValidateComponent(&control);
    FAIL() << "a control must be refused";
  } catch (const Exception& e) {
    // The refusal is an Exception with this exact message; a plain component passes.
    EXPECT_EQ(e.Message(), "Can not add control to Data Module");
  }
  EXPECT_NO_THROW(module.ValidateComponent(&component));
  // The class-level check gives the same answers as ValidateComponent, without an instance.
  EXPECT_FALSE(module.ValidateComponentClass(TRegControl::StaticClass()));
  EXPECT_TRUE(module.ValidateComponentClass(TComponent::StaticClass()));
  EXPECT_EQ(module.GetVerbCount(), 0);
  EXPECT_EQ(module.GetVerb(0), "");
  EXPECT_FALSE(module.Nestable());
  EXPECT_EQ(TzDMCustomModule::DesignClass(), TDataModule::StaticClass());
}

TEST_F(PackageMngTest, NoIconClassesCoverTheirDescendants) {
  Registry.AddNoIconClass(TRegBase::StaticClass());
  EXPECT_TRUE(Registry.IsNoIconClass(TRegBase::StaticClass()));
  EXPECT_TRUE(Registry.IsNoIconClass(TRegChild::StaticClass()));
  EXPECT_FALSE(Registry.IsNoIconClass(TRegOrphan::StaticClass()));
  // A no-icon class covers itself and its descendants, but neither its ancestors nor unrelated
  // classes.
  EXPECT_FALSE(Registry.IsNoIconClass(TComponent::StaticClass())) << "ancestors are not covered";
}

TEST_F(PackageMngTest, InsertFrameOffersTheOtherFrameClasses) {
  TForm root(nullptr);
  TRegFrame frameTemplate(nullptr);
  frameTemplate.SetName("Template");
  // inner is owned by frameTemplate, which destroys it; its name and Tag let the copy be checked.
  auto* inner = new TRegOrphan(&frameTemplate);
  inner->SetName("Inner");
  inner->SetTag(42);
  Registry.RegisterFrame(TRegFrame::StaticClass(), &frameTemplate);
  // TForm is registered without a template; since root is a TForm it is left out, so TRegFrame is
  // the only class offered.
  Registry.RegisterFrame(TForm::StaticClass());

  // Queues the dialog's reply: mrOk, choosing TRegFrame.
  ModalSeam::Queue(FrameAnswer(mrOk, "TRegFrame"));
  TComponent* frame = Registry.InsertFrame(&root);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ClassType(), TRegFrame::StaticClass());
  EXPECT_EQ(frame->Owner(), &root);
  ASSERT_EQ(ModalSeam::Log().size(), 1u);
  EXPECT_EQ(ModalSeam::Log()[0].Caption, "Select frame to insert");
  EXPECT_EQ(ModalSeam::Log()[0].Text, "TRegFrame") << "the root's own class is not offered";
  // The inserted frame holds a copy of the template's components, Tag included.
  TComponent* copied = frame->FindComponent("Inner");
  ASSERT_NE(copied, nullptr) << "the template's content";
  EXPECT_EQ(copied->Tag(), 42);

  ModalSeam::Queue(FrameAnswer(mrCancel, ""));
  EXPECT_EQ(Registry.InsertFrame(&root), nullptr);
  // The queue is empty now, so this call gets no answer and also returns nullptr.
  EXPECT_EQ(Registry.InsertFrame(&root), nullptr) << "nobody answers: nothing is inserted";
}

TEST_F(PackageMngTest, CreateFrameComponentFillsRegisteredFramesOnly) {
  TForm root(nullptr);
  TRegFrame frameTemplate(nullptr);
  auto* inner = new TRegOrphan(&frameTemplate);
  inner->SetName("Inner");
  Registry.RegisterFrame(TRegFrame::StaticClass(), &frameTemplate);
  TMemoryStream empty;
  // The empty stream is never read; the reader only carries the owner the new frame takes.
  TReader reader(empty, 256);
  reader.SetOwner(&root);
  TComponent* component = nullptr;
  // The hook fills component only for a frame class given to RegisterFrame, leaving it nullptr
  // otherwise.
  Registry.CreateFrameComponentHook()(reader, TRegOrphan::StaticClass(), component);
  EXPECT_EQ(component, nullptr) << "not a frame class";
  Registry.CreateFrameComponentHook()(reader, TFrame::StaticClass(), component);
  EXPECT_EQ(component, nullptr) << "a frame class without entry";
  Registry.CreateFrameComponentHook()(reader, TRegFrame::StaticClass(), component);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->Owner(), &root);
  EXPECT_NE(component->FindComponent("Inner"), nullptr);
}

}  // namespace
