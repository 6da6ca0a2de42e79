/*
 * Keeps the component palette registry: the ordered class entries with page, hidden flag and icon,
 * plus the page list, custom-module records, icon-less classes and frame registrations. Every
 * entry or page change calls Changed, which forwards to the designer manager's RegistryChanged
 * broadcast only when no update is open. Bulk operations wrap their work in BeginUpdate and
 * EndUpdate, so palettes hear one notification. Each registered class passes an optional filter
 * and then the manager's host listeners before an entry is made. The first registry constructed
 * becomes the process-wide one returned by PackageMng until it is destroyed.
 */
#include "registry/PackageMng.h"

#include <algorithm>

#include "formfiles/FormFiles.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ModalSeam.h"
#include "registry/CustomModule.h"
#include "registry/DesignerManager.h"

// Frames has an empty body; its class serves as the class of the first palette entry.
IMPLEMENT_CLASS(Frames) {}

namespace {

// Returns a reference so the constructor and destructor can set and clear the slot.
TPackageMng*& GlobalRegistry() {
  static TPackageMng* registry = nullptr;
  return registry;
}

// Loads a bitmap resource into bitmap; a missing or unreadable resource
// leaves it empty.
void TryLoadBitmap(TBitmap* bitmap, const String& name) {
  try {
    bitmap->LoadFromResourceName(name);
  } catch (...) {
    bitmap->Assign(nullptr);
  }
}

}  // namespace

TPackageMng* PackageMng() {
  return GlobalRegistry();
}

// ---- TComponentClassInfo ----------------------------------------------------------------

TComponentClassInfo::TComponentClassInfo(TPackageMng* registry, TClass componentClass,
                                         const String& page)
    : FRegistry(registry),
      FComponentClass(componentClass),
      FBitmap(std::make_unique<TBitmap>()),
      FPage(page),
      FDefaultPage(page) {
  const String& name = componentClass->ClassName;
  // The hint text starts as a copy of the class name.
  FHintText.assign(name.begin(), name.end());
}

TComponentClassInfo::~TComponentClassInfo() = default;

bool TComponentClassInfo::HasValidBitmap() const {
  // Icons larger than 24×24 count as invalid, which makes LoadIcon fall back. For example, 32×32
  // fails and 24×16 passes.
  return !FBitmap->Empty() && FBitmap->Width() <= 24 && FBitmap->Height() <= 24;
}

void TComponentClassInfo::SetPage(const String& value) {
  if (value == FPage) return;
  FPage = value;
  // Only real changes notify, and the registry defers the broadcast while an update is open.
  FRegistry->Changed();
}

void TComponentClassInfo::SetHidden(bool value) {
  if (value == FHidden) return;
  FHidden = value;
  FRegistry->Changed();
}

// ---- Custom module records ------------------------------------------------------------------

TCustomModuleInfo::TCustomModuleInfo() = default;
TCustomModuleInfo::~TCustomModuleInfo() = default;

// ---- The page list: every change is a registry change -------------------------------------------

class TPackageMng::TPageList : public TStringList {
 public:
  explicit TPageList(TPackageMng* owner) : FOwner(owner) {}

 protected:
  void Changed() override {
    TStringList::Changed();
    // Changes made while the list's own update count is above zero are not forwarded to the
    // registry.
    if (UpdateCount() == 0) FOwner->Changed();
  }

 private:
  TPackageMng* FOwner;
};

// ---- TPackageMng ------------------------------------------------------------------------------

TPackageMng::TPackageMng(TDesignerManager* manager)
    : FManager(manager), FPages(std::make_unique<TPageList>(this)) {
  // Only the first registry becomes global; a second one constructed while the first exists does
  // not replace it.
  if (!GlobalRegistry()) GlobalRegistry() = this;
  // The frame placeholder stands first on "Standard"; the page list does not learn the page here.
  auto frames = std::make_unique<TComponentClassInfo>(this, Frames::StaticClass(), "Standard");
  TryLoadBitmap(frames->Bitmap(), "FRAMES");
  FEntries.push_back(std::move(frames));
}

TPackageMng::~TPackageMng() {
  // The global slot is cleared only if it still points to this registry.
  if (GlobalRegistry() == this) GlobalRegistry() = nullptr;
}

void TPackageMng::EndUpdate() {
  // Clamped at zero, so an unmatched EndUpdate cannot go negative. Changed then broadcasts if this
  // call closed the outermost update.
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TPackageMng::Changed() {
  // Without a manager, changes are silent.
  if (FUpdateCount == 0 && FManager) FManager->NotifyRegistryChanged();
}

namespace {

// Runs body between BeginUpdate and EndUpdate, also when body raises.
template <class F>
void InUpdate(TPackageMng& registry, F body) {
  registry.BeginUpdate();
  try {
    body();
  } catch (...) {
    // Ending the update before rethrowing keeps the count balanced and still broadcasts whatever
    // changed before the error.
    registry.EndUpdate();
    throw;
  }
  registry.EndUpdate();
}

}  // namespace

void TPackageMng::RegisterPaletteClasses(const String& page, const std::vector<TClass>& classes) {
  InUpdate(*this, [&] {
    for (TClass cls : classes) {
      if (!cls) continue;
      bool accept = true;
      String entryPage = page;
      // The local filter may veto the class or change its page first. Host listeners are consulted
      // only if it still accepts, and they see the possibly changed page.
      if (OnFilterRegistration) OnFilterRegistration(cls, entryPage, accept);
      if (accept && FManager) FManager->QueryRegisterComponent(cls, entryPage, accept);
      if (!accept) continue;
      // A new page is appended; inside the update this notifies nothing yet.
      if (FPages->IndexOf(entryPage) < 0) FPages->Add(entryPage);
      auto entry = std::make_unique<TComponentClassInfo>(this, cls, entryPage);
      TComponentClassInfo* added = entry.get();
      // The icon is loaded before the entry is added, so LoadIcon's ancestor search cannot find
      // the class itself.
      LoadIcon(added);
      FEntries.push_back(std::move(entry));
      // OnEntryAdded runs for each entry inside the update, before the single registry broadcast.
      if (OnEntryAdded) OnEntryAdded(added);
    }
  });
}

// The class's own bitmap, else the nearest registered ancestor's, else "NOICON".
void TPackageMng::LoadIcon(TComponentClassInfo* entry) {
  TBitmap* bitmap = entry->Bitmap();
  // The resource name is the upper-cased class name.
  TryLoadBitmap(bitmap, AsciiUpperCase(entry->ComponentClass()->ClassName));
  if (entry->HasValidBitmap()) return;
  // Walks the parents up to, but excluding, TComponent. Only the nearest registered ancestor is
  // copied, even when its bitmap is not valid, in which case NOICON follows.
  for (TClass cls = entry->ComponentClass()->Parent; cls && cls != TComponent::StaticClass();
       cls = cls->Parent) {
    if (TComponentClassInfo* ancestor = FindEntry(cls)) {
      bitmap->Assign(ancestor->Bitmap());
      break;
    }
  }
  if (entry->HasValidBitmap()) return;
  TryLoadBitmap(bitmap, "NOICON");
}

TComponentClassInfo* TPackageMng::FindEntry(TClass componentClass) const {
  // Linear search where the first match wins, so a class registered twice resolves to its earliest
  // entry.
  for (const auto& e : FEntries)
    if (e->ComponentClass() == componentClass) return e.get();
  return nullptr;
}

Integer TPackageMng::IndexOfClassName(const String& name) const {
  // The name match ignores ASCII case.
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (AsciiSameText(FEntries[i]->ComponentClass()->ClassName, name))
      return static_cast<Integer>(i);
  return -1;
}

void TPackageMng::MoveEntry(TComponentClassInfo* entry, Integer newIndex) {
  auto it = std::find_if(FEntries.begin(), FEntries.end(),
                         [&](const auto& e) { return e.get() == entry; });
  // An unknown entry is ignored without any notification.
  if (it == FEntries.end()) return;
  InUpdate(*this, [&] {
    std::unique_ptr<TComponentClassInfo> moved = std::move(*it);
    FEntries.erase(it);
    // The index is applied after removal and clamped. With 5 entries, newIndex 9 puts the entry
    // last at index 4, and -3 puts it first.
    Integer index = std::clamp<Integer>(newIndex, 0, static_cast<Integer>(FEntries.size()));
    FEntries.insert(FEntries.begin() + index, std::move(moved));
  });
}

TStrings* TPackageMng::Pages() const {
  return FPages.get();
}

void TPackageMng::SetPages(const TStrings* pages) {
  FPages->BeginUpdate();
  FPages->Clear();
  // Clear and copy happen inside one list update; a null source leaves the list empty.
  if (pages) FPages->AddStrings(*pages);
  FPages->EndUpdate();
}

void TPackageMng::RenamePage(const String& oldName, const String& newName) {
  InUpdate(*this, [&] {
    for (const auto& e : FEntries)
      if (e->Page() == oldName) e->SetPage(newName);
    Integer oldIndex = FPages->IndexOf(oldName);
    // An old name missing from the page list still renames the entries.
    if (oldIndex < 0) return;
    if (FPages->IndexOf(newName) < 0)
      FPages->Put(oldIndex, newName);
    else
      FPages->Delete(oldIndex);  // two pages merge into one
  });
}

void TPackageMng::ResetPalette() {
  InUpdate(*this, [&] {
    // Stable exchange sort: neighbours swap only when the later key is smaller.
    for (std::size_t pass = 0; pass + 1 < FEntries.size(); ++pass) {
      bool swapped = false;
      for (std::size_t i = 0; i + 1 < FEntries.size() - pass; ++i)
        if (FEntries[i + 1]->OrderKey() < FEntries[i]->OrderKey()) {
          std::swap(FEntries[i], FEntries[i + 1]);
          swapped = true;
        }
      if (!swapped) break;
    }
    // Pages are rebuilt in the order their first entry appears after sorting.
    FPages->Clear();
    for (const auto& e : FEntries) {
      // Each entry gets back its default page and is unhidden.
      e->SetPage(e->DefaultPage());
      e->SetHidden(false);
      if (FPages->IndexOf(e->Page()) < 0) FPages->Add(e->Page());
    }
  });
}

void TPackageMng::ShowCustomizeDialog() {
  // Without a dialog procedure nothing happens.
  if (CustomizeDialogProc) CustomizeDialogProc();
}

// ---- Custom modules and icon-less classes
// ----------------------------------------------------------

void TPackageMng::RegisterCustomModule(Integer group, TClass baseClass,
                                       TCustomModuleFactory moduleClass) {
  auto info = std::make_unique<TCustomModuleInfo>();
  info->Group = group;
  info->BaseClass = baseClass;
  info->ModuleClass = moduleClass;
  // Later registrations are appended; CustomModuleFor searches from the end, so the newest
  // matching base class wins.
  FCustomModules.push_back(std::move(info));
}

ICustomModule* TPackageMng::CustomModuleFor(TComponent* root) {
  if (!root) return nullptr;
  for (auto it = FCustomModules.rbegin(); it != FCustomModules.rend(); ++it) {
    TCustomModuleInfo& info = **it;
    if (!info.BaseClass || !root->InheritsFrom(info.BaseClass)) continue;
    // The module is created on the first match from the root and the current designer, then cached
    // in the record and reused for later roots. A matching record without a factory still ends the
    // search, returning nullptr.
    if (!info.Module && info.ModuleClass)
      info.Module.reset(info.ModuleClass(root, FManager ? FManager->CurrentDesigner() : nullptr));
    return info.Module.get();
  }
  return nullptr;
}

void TPackageMng::AddNoIconClass(TClass componentClass) {
  if (componentClass) FNoIconClasses.push_back(componentClass);
}

bool TPackageMng::IsNoIconClass(TClass componentClass) const {
  if (!componentClass) return false;
  for (TClass c : FNoIconClasses)
    if (componentClass->InheritsFrom(c)) return true;
  return false;
}

// ---- Frames
// ---------------------------------------------------------------------------------------

void TPackageMng::RegisterFrame(TClass frameClass, TComponent* frameTemplate) {
  if (!frameClass) return;
  auto entry = std::make_unique<TFrameEntry>();
  entry->FrameClass = frameClass;
  entry->Template = frameTemplate;
  // Duplicates are kept, so InsertFrame offers each registration.
  FFrameEntries.push_back(std::move(entry));
}

Integer TPackageMng::AskForFrame(const std::vector<String>& names) {
  if (SelectFrameProc) return SelectFrameProc(names);
  String list;
  // Without a selection procedure, the names are joined with newlines for the modal seam.
  for (const String& n : names) list += (list.empty() ? "" : "\n") + n;
  TModalAnswer answer;
  if (!ModalSeam::Take("SelectFrame", list, answer, "Select frame to insert")) {
    // When no answer is queued, the request is recorded as cancelled and -1 is returned.
    ModalSeam::Record("SelectFrame", "Select frame to insert", list, mrCancel);
    return -1;
  }
  // Any answer other than OK cancels. An OK text is matched to a name ignoring ASCII case, and -1
  // results when none matches.
  if (answer.Result != mrOk) return -1;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (AsciiSameText(names[i], answer.Text)) return static_cast<Integer>(i);
  return -1;
}

TComponent* TPackageMng::InsertFrame(TComponent* root) {
  std::vector<TFrameEntry*> offered;
  std::vector<String> names;
  for (const auto& e : FFrameEntries) {
    // A frame class is not offered for insertion into a root of that same class.
    if (root && e->FrameClass == root->ClassType()) continue;
    offered.push_back(e.get());
    names.push_back(e->FrameClass->ClassName);
  }
  Integer chosen = AskForFrame(names);
  // An out-of-range choice, such as one from a custom SelectFrameProc, inserts nothing.
  if (chosen < 0 || chosen >= static_cast<Integer>(offered.size())) return nullptr;
  TFrameEntry* entry = offered[static_cast<std::size_t>(chosen)];
  TComponent* frame = nullptr;
  try {
    if (!entry->FrameClass->NewComponent) return nullptr;
    frame = entry->FrameClass->NewComponent(root);
    // The template's contents are copied into the new frame.
    if (entry->Template) ReloadComponentFromCopy(frame, entry->Template);
  } catch (...) {
    // A frame that cannot be created or filled is not inserted; what was made stays.
  }
  return frame;
}

void TPackageMng::CreateFrameComponent(TReader& reader, TClass componentClass,
                                       TComponent*& component) {
  // Non-frame classes leave component untouched, so the reader creates them the usual way.
  if (!componentClass || !componentClass->InheritsFrom(TCustomFrame::StaticClass())) return;
  for (const auto& e : FFrameEntries) {
    // The first registration of the class decides.
    if (e->FrameClass != componentClass) continue;
    if (!componentClass->NewComponent) return;
    TComponent* instance = nullptr;
    try {
      instance = componentClass->NewComponent(reader.Owner());
      if (e->Template) ReloadComponentFromCopy(instance, e->Template);
      component = instance;
    } catch (...) {
      // Unlike InsertFrame, a failed fill deletes the instance and reports null.
      delete instance;
      component = nullptr;
    }
    return;
  }
}

TReader::TCreateComponentEvent TPackageMng::CreateFrameComponentHook() {
  // The hook captures this, so it must not outlive the registry.
  return [this](TReader& reader, TClass componentClass, TComponent*& component) {
    CreateFrameComponent(reader, componentClass, component);
  };
}
