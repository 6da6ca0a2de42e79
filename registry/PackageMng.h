// TPackageMng, the component registry: which component classes exist, on
// which palette page, with which icon and in which order; which root classes
// get a custom module (data modules); which classes get no icon on a form;
// and which frames can be inserted.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "designintf/DesignIntf.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Strings.h"

class TBitmap;
class TCustomFrame;
class TDesignerManager;
class TPackageMng;
class TBaseCustomModule;

// The palette item that inserts a frame; a component class with no
// behaviour of its own, registered under the class name "Frames".
class Frames : public TComponent {
  DECLARE_CLASS(Frames, TComponent)
 public:
  explicit Frames(TComponent* owner) : TComponent(owner) {}
};

// ---- TComponentClassInfo ----------------------------------------------------------------
// One registry entry (owned by the registry).
class TComponentClassInfo {
 public:
  TComponentClassInfo(TPackageMng* registry, TClass componentClass, const String& page);
  ~TComponentClassInfo();
  TComponentClassInfo(const TComponentClassInfo&) = delete;
  TComponentClassInfo& operator=(const TComponentClassInfo&) = delete;

  TClass ComponentClass() const { return FComponentClass; }
  // The palette icon, owned; valid when not empty and at most 24 x 24.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  bool HasValidBitmap() const;
  const String& Page() const { return FPage; }
  void SetPage(const String& value);
  bool Hidden() const { return FHidden; }
  void SetHidden(bool value);
  const String& DefaultPage() const { return FDefaultPage; }
  const WideString& HintText() const { return FHintText; }
  Integer OrderKey() const { return FOrderKey; }
  void SetOrderKey(Integer value) { FOrderKey = value; }

 private:
  TPackageMng* FRegistry;
  TClass FComponentClass;
  std::unique_ptr<TBitmap> FBitmap;
  String FPage;
  bool FHidden = false;
  String FDefaultPage;
  WideString FHintText;
  Integer FOrderKey = 0;
};

// ---- Custom modules ------------------------------------------------------------------------
// Creates the module of a root class for a root and the current designer.
using TCustomModuleFactory = TBaseCustomModule* (*)(TComponent* root, IDesigner* designer);

template <class T>
TBaseCustomModule* NewCustomModule(TComponent* root, IDesigner* designer) {
  return new T(root, designer);
}

// TCustomModuleInfo (owned by the registry).
struct TCustomModuleInfo {
  Integer Group = 0;
  TClass BaseClass = nullptr;
  TCustomModuleFactory ModuleClass = nullptr;
  // Created on first use and then kept for every later root of the class.
  std::unique_ptr<TBaseCustomModule> Module;
  TCustomModuleInfo();
  ~TCustomModuleInfo();
};

// ---- Frame entries ---------------------------------------------------------------------------
// A frame class that can be inserted, with an optional template whose
// streamed content every new instance receives.
struct TFrameEntry {
  TClass FrameClass = nullptr;
  TComponent* Template = nullptr;
};

// Asks the user for one of the frame names; the chosen index or -1. The
// default asks through the modal seam (kind "SelectFrame", caption "Select
// frame to insert"): an answer with result OK and the frame's class name as
// Text chooses it. The frame selection dialog replaces it when it exists.
using TSelectFrameProc = std::function<Integer(const std::vector<String>& names)>;

// ---- TPackageMng ------------------------------------------------------------------------------
using TFilterRegistrationEvent =
    std::function<void(TClass componentClass, String& page, bool& accept)>;
using TEntryAddedEvent = std::function<void(TComponentClassInfo* entry)>;

class TPackageMng {
 public:
  // Palette and module changes are announced through manager.
  explicit TPackageMng(TDesignerManager* manager);
  ~TPackageMng();
  TPackageMng(const TPackageMng&) = delete;
  TPackageMng& operator=(const TPackageMng&) = delete;

  TDesignerManager* Manager() const { return FManager; }

  // ---- Palette classes
  void RegisterPaletteClasses(const String& page, const std::vector<TClass>& classes);
  Integer EntryCount() const { return static_cast<Integer>(FEntries.size()); }
  TComponentClassInfo* Entry(Integer index) const {
    return FEntries.at(static_cast<std::size_t>(index)).get();
  }
  // The entry whose class is exactly componentClass (the first one), or nullptr.
  TComponentClassInfo* FindEntry(TClass componentClass) const;
  // Index of the entry whose class name equals name without regard to case, or -1.
  Integer IndexOfClassName(const String& name) const;
  void MoveEntry(TComponentClassInfo* entry, Integer newIndex);

  // ---- Pages
  TStrings* Pages() const;
  void SetPages(const TStrings* pages);
  void RenamePage(const String& oldName, const String& newName);
  void ResetPalette();
  // Opens the palette customisation dialog (through the hook the palette installs).
  void ShowCustomizeDialog();
  std::function<void()> CustomizeDialogProc;

  // ---- Updates
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  // Tells every palette listener, unless inside BeginUpdate/EndUpdate.
  void Changed();

  // ---- Custom modules and icon-less classes
  void RegisterCustomModule(Integer group, TClass baseClass, TCustomModuleFactory moduleClass);
  Integer CustomModuleCount() const { return static_cast<Integer>(FCustomModules.size()); }
  TCustomModuleInfo* CustomModule(Integer index) const {
    return FCustomModules.at(static_cast<std::size_t>(index)).get();
  }
  ICustomModule* CustomModuleFor(TComponent* root);
  void AddNoIconClass(TClass componentClass);
  const std::vector<TClass>& NoIconClasses() const { return FNoIconClasses; }
  bool IsNoIconClass(TClass componentClass) const;

  // ---- Frames
  // Adds a frame class (with an optional template, not owned) that
  // InsertFrame offers and CreateFrameComponent fills.
  void RegisterFrame(TClass frameClass, TComponent* frameTemplate = nullptr);
  const std::vector<std::unique_ptr<TFrameEntry>>& FrameEntries() const { return FFrameEntries; }
  // Asks for a frame and returns a new instance owned by root, or nullptr.
  TComponent* InsertFrame(TComponent* root);
  // The reader's component-creation hook used when merging form files.
  void CreateFrameComponent(TReader& reader, TClass componentClass, TComponent*& component);
  TReader::TCreateComponentEvent CreateFrameComponentHook();
  TSelectFrameProc SelectFrameProc;

  // ---- Host hooks (the application leaves both unset)
  TFilterRegistrationEvent OnFilterRegistration;
  TEntryAddedEvent OnEntryAdded;

 private:
  friend class TComponentClassInfo;
  class TPageList;
  void LoadIcon(TComponentClassInfo* entry);
  Integer AskForFrame(const std::vector<String>& names);

  TDesignerManager* FManager;
  std::vector<std::unique_ptr<TComponentClassInfo>> FEntries;
  std::unique_ptr<TPageList> FPages;
  std::vector<std::unique_ptr<TCustomModuleInfo>> FCustomModules;
  std::vector<TClass> FNoIconClasses;
  std::vector<std::unique_ptr<TFrameEntry>> FFrameEntries;
  Integer FUpdateCount = 0;
};

// The process-wide registry; nullptr until start-up created it.
TPackageMng* PackageMng();
