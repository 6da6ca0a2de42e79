/*
 * Connects form-file writing, saving and merging to a designer. Each entry point resolves the
 * designer object through DesignerFromInterface and does nothing when there is no designer or no
 * root. Writes run inside a TDesignerWriteScope. It removes from the root's owned components what
 * must not be written, pairs surface bracket calls 2 and 3 around the write, and restores
 * everything afterwards. Merges read into the existing root between bracket calls 0 and 1. They
 * collect bindings in a temporary list that is folded into the designer's store, and they notify
 * the designer on success and on failure.
 */
#include "designer/FormFilesDesigner.h"

#include <functional>

#include "designer/DesignSurface.h"
#include "designer/FormDesigner.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "registry/DesignerManager.h"
#include "registry/PackageMng.h"

TzFormDesigner* DesignerFromInterface(IDesigner* designer) {
  if (!designer) designer = DesignerManager()->CurrentDesigner();
  if (!designer) return nullptr;
  auto* self = dynamic_cast<IDesignerSelf*>(designer);
  if (!self) return nullptr;
  auto* result = dynamic_cast<TzFormDesigner*>(self->DesignerObject());
  // An interface that offers IDesignerSelf but is backed by another class is an error, unlike a
  // missing designer, which yields nullptr.
  if (!result) throw EInvalidCast("Invalid class typecast");
  return result;
}

namespace {

// Takes out of the root's owned components what must not be written (the
// designer when the root owns it, a data module's container form) and
// brackets the write with the design surface; both are undone on scope
// exit, also when the write fails.
class TDesignerWriteScope {
 public:
  explicit TDesignerWriteScope(TzFormDesigner* designer)
      : FDesigner(designer), FRoot(designer->Root()) {
    if (!FRoot) return;
    // The case where the root owns the designer is checked first, so the data-module container
    // form is taken out only when the designer is not the root's own component.
    if (designer->Owner() == FRoot)
      FTakenOut = designer;
    else if (dynamic_cast<TDataModule*>(FRoot) && designer->OwnerForm() &&
             designer->OwnerForm()->Owner() == FRoot)
      FTakenOut = designer->OwnerForm();
    // Position and designing flag are recorded before removal so the destructor can return the
    // component exactly as it was.
    if (FTakenOut) {
      FIndex = FTakenOut->ComponentIndex();
      FWasDesigning = FTakenOut->IsDesigning();
      FRoot->RemoveComponent(FTakenOut);
    }
    if (TDesignSurface* surface = designer->DesignSurface()) surface->BracketFormFileIO(2);
  }
  ~TDesignerWriteScope() {
    if (TDesignSurface* surface = FDesigner->DesignSurface()) surface->BracketFormFileIO(3);
    if (!FTakenOut) return;
    // Reinsertion appends, so the index is set back afterwards: taken out at index 2 of 5, it
    // returns at index 4 of 5 and is moved back to 2.
    FRoot->InsertComponent(FTakenOut);
    FTakenOut->SetComponentIndex(FIndex);
    FTakenOut->SetDesigning(FWasDesigning);
    // The root told its components that the designer went away.
    if (FTakenOut == FDesigner) FDesigner->RestoreWatches();
  }
  TDesignerWriteScope(const TDesignerWriteScope&) = delete;
  TDesignerWriteScope& operator=(const TDesignerWriteScope&) = delete;
  // When the designer does not store events, the writer gets no binding list.
  TStrings* EventList() const {
    return FDesigner->StoreEvents() ? FDesigner->EventStore() : nullptr;
  }

 private:
  TzFormDesigner* FDesigner;
  TComponent* FRoot;
  TComponent* FTakenOut = nullptr;
  Integer FIndex = 0;
  bool FWasDesigning = false;
};

}  // namespace

void WriteDesignerToStream(TStream& stream, IDesigner* designer, bool asText,
                           const TFormFileStyle* style) {
  TzFormDesigner* d = DesignerFromInterface(designer);
  if (!d || !d->Root()) return;
  // Declared before the write so that its destructor runs after WriteFormToStream returns or
  // throws.
  TDesignerWriteScope scope(d);
  WriteFormToStream(stream, d->Root(), asText, scope.EventList(), style);
}

void SaveDesignerToFile(const String& fileName, IDesigner* designer, bool asText,
                        const TFormFileStyle* style) {
  TzFormDesigner* d = DesignerFromInterface(designer);
  if (!d || !d->Root()) return;
  TDesignerWriteScope scope(d);
  WriteFormToFile(fileName, d->Root(), asText, scope.EventList(), style);
}

namespace {

// The merged file's bindings join the designer's: a line for the same
// event replaces the old one, the others are appended.
void MergeBindings(TStrings* store, const TStrings& merged) {
  // A merged line whose name is already in the store overwrites that line in place. Otherwise it
  // is appended, so a name repeated within the merged list ends with its last value.
  for (Integer i = 0; i < merged.Count(); ++i) {
    Integer existing = store->IndexOfName(merged.Names(i));
    if (existing >= 0)
      store->Put(existing, merged.Strings(i));
    else
      store->Add(merged.Strings(i));
  }
}

}  // namespace

void MergeStreamIntoDesigner(TStream& stream, IDesigner* designer, const TFormReadError& onError) {
  TzFormDesigner* d = DesignerFromInterface(designer);
  if (!d || !d->Root()) return;
  TDesignSurface* surface = d->DesignSurface();
  if (surface) surface->BracketFormFileIO(0);
  TStringList merged;
  // Bindings are read into a local list rather than straight into the store, so MergeBindings can
  // replace matching lines instead of duplicating them.
  TStrings* eventList = d->StoreEvents() ? &merged : nullptr;
  TFormCreateComponent createFrame;
  // Without a package manager, createFrame stays empty.
  if (PackageMng()) createFrame = PackageMng()->CreateFrameComponentHook();
  // Captures by reference. It runs exactly once on each path, so bindings read before a failure
  // are still merged, the surface bracket is closed and the designer is notified.
  auto finish = [&] {
    if (eventList) MergeBindings(d->EventStore(), merged);
    if (surface) surface->BracketFormFileIO(1);
    d->NotifyModified();
  };
  try {
    ReadFormFromStream(stream, d->Root(), eventList, createFrame, onError);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void MergeFileIntoDesigner(const String& fileName, IDesigner* designer,
                           const TFormReadError& onError) {
  // The file is opened before the designer is looked up, so a failed open leaves the designer
  // untouched.
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  MergeStreamIntoDesigner(file, designer, onError);
}
