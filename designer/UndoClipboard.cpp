// Undo and redo by whole-design snapshots, and copy, cut and paste of
// designed components through the clipboard: in the designer's own format
// and, for other programs, as form-file text.
#include <algorithm>
#include <cctype>

#include "designer/ComponentIcons.h"
#include "designer/FormDesigner.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WinApi.h"
#include "registry/DesignerManager.h"

namespace {

// Buffer sizes handed to each TWriter in CopySelected and to the TReader in PasteBlock.
constexpr Integer kClipboardWriteBuffer = 4096;
constexpr Integer kClipboardReadBuffer = 256;

// Freezes the painting of a window for the scope's lifetime.
class TFrozenPainting {
 public:
  // Takes the handle only when the control already has one, so freezing never creates a window;
  // without a handle both constructor and destructor do nothing.
  explicit TFrozenPainting(TWinControl* control)
      : FWindow(control && control->HandleAllocated() ? control->Handle() : 0) {
    if (FWindow) SetRedraw(FWindow, false);
  }
  // Runs on scope exit, also when an exception unwinds, so redraw is switched back on however the
  // scope ends.
  ~TFrozenPainting() {
    if (FWindow) SetRedraw(FWindow, true);
  }
  TFrozenPainting(const TFrozenPainting&) = delete;
  TFrozenPainting& operator=(const TFrozenPainting&) = delete;

 private:
  HWND FWindow;
};

// Walks the parent chain from the control's own parent, so a control is not inside itself; a null
// control gives false.
bool IsInside(const TControl* control, const TWinControl* container) {
  for (const TWinControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
    if (p == container) return true;
  return false;
}

// The first word of form-file text: "object", "inherited" or "inline".
bool StartsLikeFormText(const String& text, std::size_t from) {
  // Takes only the run of letters at from and compares it whole, ignoring case: "Object Form1:
  // TForm1" gives "object" and passes, "objects" fails, and a non-letter at from gives an empty
  // word that fails.
  std::size_t end = from;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  String word = text.substr(from, end - from);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return word == "object" || word == "inherited" || word == "inline";
}

}  // namespace

// ---- Undo and redo
// ---------------------------------------------------------------------------------

void TzCustomFormDesigner::Undo() {
  // Undo steps to the next higher index and Redo to the next lower, so one direction stops at the
  // last snapshot and the other at index 0.
  if (!FActive || FUndoPosition + 1 >= UndoCount()) return;
  ++FUndoPosition;
  RestoreSnapshot(*FUndoList[static_cast<std::size_t>(FUndoPosition)]);
}

void TzCustomFormDesigner::Redo() {
  if (!FActive || FUndoPosition <= 0) return;
  --FUndoPosition;
  RestoreSnapshot(*FUndoList[static_cast<std::size_t>(FUndoPosition)]);
}

void TzCustomFormDesigner::RestoreSnapshot(TMemoryStream& snapshot) {
  // The design counts as changed even when OnPopUndo does the restoring.
  FModified = true;
  ++FChangeCount;
  // Rewinds because a snapshot stays in the list and may be read again by a later undo or redo.
  snapshot.SetPosition(0);
  // An assigned OnPopUndo takes over the whole restore: the rebuild, the selection restore and the
  // manager notification below are skipped.
  if (OnPopUndo) {
    OnPopUndo(this, &snapshot);
    return;
  }
  FRestoring = true;
  // The selection is kept by names, since every component but the designer is deleted and read
  // anew; icons count as their components, and entries without one are left out.
  std::vector<String> selectedNames;
  for (TComponent* entry : FSelection)
    if (TComponent* c = IconComponent(entry)) selectedNames.push_back(c->Name());
  for (TPersistent* p : FSecondarySelection)
    if (auto* c = dynamic_cast<TComponent*>(p)) selectedNames.push_back(c->Name());
  try {
    // Painting stays frozen up to the end of the try block, and the destructor unfreezes it also
    // when reading fails.
    TFrozenPainting frozen(DesignedForm());
    EmptySelection();
    HideHint();
    // The designer itself stays when the root owns it.
    for (Integer i = 0; i < FRoot->ComponentCount();) {
      TComponent* c = FRoot->Components(i);
      if (c == this)
        ++i;
      else
        delete c;
    }
    // Reset first, so a property the snapshot does not store keeps no value from the design being
    // replaced.
    ResetRootProperties(FRoot);
    ReadFormFromStream(snapshot, FRoot, nullptr, {}, {});
    for (TComponent* c : FRoot->ComponentList()) WatchComponent(c);
    CreateComponentIcons();
    PlaceIconsFromDesignInfo();
  } catch (...) {
    FRestoring = false;
    throw;
  }
  FRestoring = false;
  TDesignerSelections keep;
  // Names that no longer resolve after the restore are dropped; when none resolve, views are still
  // told of the changed selection.
  for (const String& name : selectedNames)
    if (TComponent* c = FRoot->FindComponent(name)) keep.Add(c);
  if (keep.Count() > 0)
    ReplaceSelection(keep);
  else
    SelectionChanged();
  DesignerManager()->NotifyItemsModified(this);
}

// Sets what reading a snapshot would not set back: ordinal properties to
// their declared defaults, short strings (but the name) to empty, and
// references to components outside the root to nothing.
void TzCustomFormDesigner::ResetRootProperties(TPersistent* instance) {
  // Walks the published properties of the instance's class; write-only ones are skipped, since
  // their value cannot be compared.
  for (PPropInfo p : GetPropInfos(instance->ClassType())) {
    if (!p->HasGetter) continue;
    try {
      switch (p->Kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        case tkWChar:
          // Only a declared default that differs from the current value is written back: a
          // property declared with default 0 and holding 5 is set to 0; one without a default is
          // left alone.
          if (p->HasSetter && p->Default != NoDefault && GetOrdProp(instance, p) != p->Default)
            SetOrdProp(instance, p, p->Default);
          break;
        case tkString:
          // Every settable short string but Name is emptied, so the root keeps its name.
          if (p->HasSetter && p->Name != "Name") SetStrProp(instance, p, String());
          break;
        case tkClass: {
          TObject* value = GetObjectProp(instance, p);
          // A component owned by the root stays referenced; one owned elsewhere is cleared when
          // settable. A persistent that is not a component is walked the same way, recursively.
          if (auto* component = dynamic_cast<TComponent*>(value)) {
            if (p->HasSetter && component->Owner() != FRoot) SetObjectProp(instance, p, nullptr);
          } else if (auto* persistent = dynamic_cast<TPersistent*>(value)) {
            ResetRootProperties(persistent);
          }
          break;
        }
        default:
          break;
      }
    } catch (...) {
      // A property that refuses its default keeps its value.
    }
  }
}

// ---- Clipboard
// -------------------------------------------------------------------------------------

Cardinal TzCustomFormDesigner::ComponentsClipboardFormat() {
  // Registered on the first call only; the function-local static returns the same id afterwards.
  static const Cardinal format = RegisterClipboardFormat("Tessaro Components");
  return format;
}

void TzCustomFormDesigner::CopySelected() {
  // Notes the count and the primary control's parent for later paste offsets; a non-control
  // primary gives no parent, and the secondary selection counts only when the main one is empty.
  if (!FSelection.empty()) {
    auto* primary = dynamic_cast<TControl*>(FSelection.front());
    FPasteInfo->ResetForCopy(static_cast<Integer>(FSelection.size()),
                             primary ? primary->Parent() : nullptr);
  } else if (!FSecondarySelection.empty()) {
    FPasteInfo->ResetForCopy(static_cast<Integer>(FSecondarySelection.size()), nullptr);
  }
  // An entry inside a windowed control selected before it is written as a
  // part of that control, and leaves the selection.
  std::vector<TComponent*> kept;
  // Order matters: with [Panel1, Button1 on Panel1, Label2] Button1 leaves, but with [Button1,
  // Panel1] both stay, since only windowed controls kept before an entry are checked.
  for (TComponent* entry : FSelection) {
    auto* control = dynamic_cast<TControl*>(entry);
    bool inside = control && std::any_of(kept.begin(), kept.end(), [control](TComponent* before) {
                    auto* w = dynamic_cast<TWinControl*>(before);
                    return w && IsInside(control, w);
                  });
    if (!inside) kept.push_back(entry);
  }
  if (kept.size() != FSelection.size()) {
    FSelection = kept;
    SelectionChanged();
  }

  TDesignerSelections list;
  FillSelectionList(list);
  TMemoryStream block;
  String text;
  try {
    for (TPersistent* p : list.List()) {
      auto* component = dynamic_cast<TComponent*>(p);
      if (!component || component == FRoot || component == FDesignContainer) continue;
      // Each component gets its own stream and signature, so every unit is complete alone: its
      // bytes go onto the block and the same unit is converted to text.
      TMemoryStream one;
      {
        TWriter writer(one, kClipboardWriteBuffer);
        writer.SetRoot(FRoot);
        writer.WriteSignature();
        writer.WriteComponent(component);
        writer.FlushBuffer();
      }
      block.WriteBuffer(one.Memory(), one.Size());
      one.SetPosition(0);
      TMemoryStream asText;
      ObjectBinaryToText(one, asText);
      text.append(static_cast<const char*>(asText.Memory()),
                  static_cast<std::size_t>(asText.Size()));
    }
  } catch (...) {
    // What was written so far still goes on the clipboard.
  }
  // A zero byte ends the list of components; PasteComponents and PasteFormText end their blocks
  // the same way for PasteBlock's reader.
  Byte listEnd = 0;
  block.WriteBuffer(&listEnd, 1);
  // Both formats are set within one open, and the clipboard is closed again before an error goes
  // on.
  Clipboard()->Open();
  try {
    Clipboard()->SetBuffer(ComponentsClipboardFormat(), block.Memory(),
                           static_cast<std::size_t>(block.Size()));
    if (!text.empty()) Clipboard()->SetAsText(text);
  } catch (...) {
    Clipboard()->Close();
    throw;
  }
  Clipboard()->Close();
}

void TzCustomFormDesigner::CutSelected() {
  // Noted before copying, because the copy runs even with nothing selected and may shrink the
  // selection; a cut with nothing selected stops after the copy.
  bool selected = !FSelection.empty() || !FSecondarySelection.empty();
  CopySelected();
  if (!selected) return;
  if (!FSelection.empty()) {
    auto* primary = dynamic_cast<TControl*>(FSelection.front());
    // Resets the paste info again, now for a cut, with the count left after the copy's filtering
    // and the grid step.
    FPasteInfo->ResetForCut(static_cast<Integer>(FSelection.size()),
                            primary ? primary->Parent() : nullptr, FGridStepX);
  } else {
    FPasteInfo->ResetForCut(static_cast<Integer>(FSecondarySelection.size()), nullptr, FGridStepX);
  }
  DeleteSelected();
}

void TzCustomFormDesigner::PasteComponents() {
  if (!FActive || !FRoot) return;
  // Without the designer's format, plain text is tried as form text; only exceptions derived from
  // std::exception are reported here, others go to the caller.
  if (!ClipboardHasComponents()) {
    if (Clipboard()->HasFormat(CF_TEXT)) {
      try {
        PasteFormText(Clipboard()->AsText());
      } catch (const std::exception& e) {
        MessageDlg("The clipboard text is not a part of a form file: nothing was pasted.\n" +
                       String(e.what()),
                   mtError, TMsgDlgButtons{mbOK});
      }
      return;
    }
    SelectionChanged();
    return;
  }
  std::vector<Byte> data = Clipboard()->GetBuffer(ComponentsClipboardFormat());
  TMemoryStream block;
  if (!data.empty()) block.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
  Byte listEnd = 0;
  // An empty buffer becomes a block holding just the terminator, so PasteBlock reads an empty
  // list.
  if (data.empty()) block.WriteBuffer(&listEnd, 1);
  block.SetPosition(0);
  PasteBlock(block);
}

void TzCustomFormDesigner::PasteFormText(const String& text) {
  TMemoryStream input;
  input.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
  input.SetPosition(0);
  TMemoryStream block;
  auto skipBlanks = [&text](std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
  };
  std::size_t at = skipBlanks(0);
  if (at >= text.size()) throw EParserError("The text holds no object");
  while (at < text.size()) {
    // Every top-level object must begin with one of the three words; the message quotes at most 20
    // characters from that point.
    if (!StartsLikeFormText(text, at))
      throw EParserError("Object expected at \"" + text.substr(at, 20) + "\"");
    // The text was written byte for byte, so a text offset is also a stream position.
    input.SetPosition(static_cast<Int64>(at));
    // Converts one object and leaves the input after its end: "object A: TX end", blanks, then
    // "object B: TY end" make two passes, and reaching the end stops the loop.
    ObjectTextToBinary(input, block);
    at = skipBlanks(static_cast<std::size_t>(input.Position()));
  }
  Byte listEnd = 0;
  block.WriteBuffer(&listEnd, 1);
  block.SetPosition(0);
  PasteBlock(block);
}

void TzCustomFormDesigner::PasteBlock(TMemoryStream& block) {
  // A read-only design takes nothing in.
  if (FReadOnly) {
    SelectionChanged();
    return;
  }
  // A selected windowed control that accepts controls and is no icon takes the paste in; otherwise
  // the primary's parent does, else the design container. A selected panel receives it, and so
  // does the panel under a selected button.
  TWinControl* parent = FDesignContainer;
  if (auto* primary = FSelection.empty() ? nullptr : dynamic_cast<TControl*>(FSelection.front())) {
    auto* windowed = dynamic_cast<TWinControl*>(primary);
    if (windowed && windowed->ControlStyle().Contains(csAcceptsControls) &&
        !dynamic_cast<TComponentIcon*>(primary))
      parent = windowed;
    else if (primary->Parent())
      parent = primary->Parent();
  }
  CancelDrag();
  std::vector<TComponent*> read;
  // Taken before reading, so a failed read can tell new components from old ones.
  const std::vector<TComponent*> before = FRoot->ComponentList();
  {
    TReader reader(block, kClipboardReadBuffer);
    reader.OnSetName = [this](TReader& r, TComponent* component, String& name) {
      ReaderSetName(r, component, name);
    };
    // Handler names of text from elsewhere have no methods here: the
    // components come without those bindings.
    reader.OnFindMethod = [](TReader&, const String&, void*& address, bool& error) {
      address = nullptr;
      error = false;
    };
    try {
      reader.ReadComponents(FRoot, parent, [&read](TComponent* c) { read.push_back(c); });
    } catch (...) {
      // Nothing of a paste that fails stays behind, also not a component
      // whose properties failed to read.
      ++FIconUpdate;
      // The root's list is taken again after each deletion, since a deletion can change it; the
      // last added component goes first, until nothing new is left.
      for (;;) {
        std::vector<TComponent*> now = FRoot->ComponentList();
        auto added = std::find_if(now.rbegin(), now.rend(), [&before](TComponent* c) {
          return std::find(before.begin(), before.end(), c) == before.end();
        });
        if (added == now.rend()) break;
        delete *added;
      }
      --FIconUpdate;
      throw;
    }
  }
  FSelection.clear();
  FSecondarySelection.clear();
  // One offset serves all pasted items, and it is asked for only when something was read.
  Integer offset = read.empty() ? 0 : FPasteInfo->NextOffset(parent, FGridStepX);
  for (TComponent* c : read) {
    TControl* placed = dynamic_cast<TControl*>(c);
    // A non-control is placed through its icon; without an icon it joins the secondary selection
    // unplaced.
    if (!placed) {
      CreateComponentIcon(c);
      placed = FindIcon(c);
      if (!placed) {
        FSecondarySelection.push_back(c);
        continue;
      }
    }
    FSelection.push_back(placed);
    TWinControl* within = placed->Parent();
    // Shifts by the offset, then pulls back inside the parent's client area: with offset 8, left
    // 250, width 80 and client width 300, 258 + 80 > 300 gives left 220. A control wider than the
    // client area ends at a negative position.
    Integer left = placed->Left() + offset, top = placed->Top() + offset;
    if (within && left + placed->Width() > within->ClientWidth())
      left = within->ClientWidth() - placed->Width();
    if (within && top + placed->Height() > within->ClientHeight())
      top = within->ClientHeight() - placed->Height();
    placed->SetBounds(left, top, placed->Width(), placed->Height());
  }
  // Walks backwards so erasing does not move entries not yet checked; a component the design
  // refuses leaves the selection and read, then is deleted.
  for (Integer i = static_cast<Integer>(FSelection.size()) - 1; i >= 0; --i) {
    TComponent* component = IconComponent(FSelection[static_cast<std::size_t>(i)]);
    if (CanInsertComponent(component)) continue;
    FSelection.erase(FSelection.begin() + i);
    read.erase(std::remove(read.begin(), read.end(), component), read.end());
    delete component;
  }
  for (Integer i = static_cast<Integer>(FSecondarySelection.size()) - 1; i >= 0; --i) {
    auto* component = dynamic_cast<TComponent*>(FSecondarySelection[static_cast<std::size_t>(i)]);
    if (!component || CanInsertComponent(component)) continue;
    FSecondarySelection.erase(FSecondarySelection.begin() + i);
    read.erase(std::remove(read.begin(), read.end(), component), read.end());
    delete component;
  }
  // A paste is one change of its own: it can be undone by itself.
  if (!read.empty()) {
    BringIconsToFront();
    NotifyModified();
  }
  SelectionChanged();
}
