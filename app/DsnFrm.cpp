/*
 * Builds the document page that hosts one designed root, and reads form files into ownerless roots
 * for such pages. ReadFormDocument copies a file into memory, reads the root's property names to
 * choose a form, frame or data module, and then reads the whole file into that root.
 * DesignDocument hands the result to a TFrmDsnEdit, which holds the root in FDesignedRoot and
 * frees it when the page goes. The page's designer reports inserts and renames back to the frame,
 * and an inserted action list reaches its editor through a posted message that WndProc handles.
 */
#include "app/DsnFrm.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "designer/BoundCtrl.h"
#include "designer/DesignSurface.h"
#include "designer/FormDesigner.h"
#include "designer/FormFilesDesigner.h"
#include "designer/TabOrderIcons.h"
#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrls.h"

// Publishes the two parts and the three handlers by name, each handler with its event type.
IMPLEMENT_CLASS(TFrmDsnEdit) {
  b.Field<&TFrmDsnEdit::DesignSurface1>("DesignSurface1");
  b.Field<&TFrmDsnEdit::FormDesigner>("FormDesigner");
  b.Method<&TFrmDsnEdit::FrameEnter>("FrameEnter", TypeInfo_TNotifyEvent);
  b.Method<&TFrmDsnEdit::FormDesignerCanInsert>("FormDesignerCanInsert", TypeInfo_TComponentEvent);
  b.Method<&TFrmDsnEdit::FormDesignerCanRename>("FormDesignerCanRename", TypeInfo_TRenameEvent);
}

namespace {

// The frame's own selection marker: a small filled square with a light rim.
void DrawMarker(TBitmap* bitmap) {
  // The white 6x6 fill is overdrawn by a navy square from 1 to 5, which leaves a one-pixel white
  // rim on every side.
  bitmap->SetSize(6, 6);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 6, 6));
  canvas->Brush()->SetColor(clNavy);
  canvas->FillRect(Rect(1, 1, 5, 5));
}

}  // namespace

// Builds its parts in code: the surface fills the frame, and the designer draws onto it and
// reports inserts and renames back to this frame.
TFrmDsnEdit::TFrmDsnEdit(TComponent* owner) : TFrame(owner) {
  SetBounds(0, 0, 490, 337);
  OnEnter.SetMethod(MakeMethod<&TFrmDsnEdit::FrameEnter>(this));

  DesignSurface1 = new TDesignSurface(this);
  DesignSurface1->SetName("DesignSurface1");
  DesignSurface1->SetAlign(alClient);
  DesignSurface1->SetColor(clWindow);
  DesignSurface1->SetParent(this);

  FormDesigner = new TzFormDesigner(this);
  FormDesigner->SetName("FormDesigner");
  FormDesigner->CaptionFont()->SetName("MS Sans Serif");
  FormDesigner->CaptionFont()->SetHeight(-11);
  FormDesigner->SelMarker()->SetLocal(false);
  TBitmap marker;
  DrawMarker(&marker);
  FormDesigner->SelMarker()->SetBitmap(&marker);
  FormDesigner->SetDragParentLimit(false);
  FormDesigner->SetGuidelinesStyle(
      TGuidelinesStyles{glLeft, glHCenter, glRight, glTop, glVCenter, glBottom, glMouse, glKeyboard,
                        glMoving, glSizing, glStatic, glMultiple, glMultipleSel});
  TFont* badgeFont = FormDesigner->TabOrderIcons()->Font();
  badgeFont->SetName("Tahoma");
  badgeFont->SetHeight(-11);
  badgeFont->SetColor(clYellow);
  // The designer is tied to the surface only after its marker, guidelines and badge font are set.
  FormDesigner->SetDesignSurface(DesignSurface1);
  FormDesigner->OnCanInsert.SetMethod(MakeMethod<&TFrmDsnEdit::FormDesignerCanInsert>(this));
  FormDesigner->OnCanRename.SetMethod(MakeMethod<&TFrmDsnEdit::FormDesignerCanRename>(this));
}

TFrmDsnEdit::~TFrmDsnEdit() {
  // The designed form goes first, so that the designer sees its root
  // disappear and deactivates while the surface still exists.
  TComponent* root = FDesignedRoot.Get();
  // When the reference holds nothing, the designer's current target is freed instead; with
  // neither, root stays null and nothing is freed.
  if (!root && FormDesigner) root = FormDesigner->Target();
  delete root;
}

void TFrmDsnEdit::DesignForm(TComponent* form) {
  // The root is recorded here so that the destructor frees it.
  FDesignedRoot.Set(form);
  FormDesigner->SetTarget(form);
  FormDesigner->SetActive(true);
  // Activation records the first snapshot; the document is unchanged.
  FormDesigner->SetModified(false);
}

namespace {

enum class TRootKind { Form, Frame, DataModule };

// The names of the root object's properties in a bare binary stream.
std::vector<String> RootPropertyNames(TMemoryStream& binary) {
  std::vector<String> names;
  binary.SetPosition(0);
  {
    TBinaryReader reader(binary, 4096);
    reader.ReadSignature();
    std::uint8_t flags = 0;
    Integer childPos = 0;
    reader.ReadPrefix(flags, childPos);
    reader.ReadStr();  // class
    reader.ReadStr();  // name
    while (!reader.EndOfList()) {
      names.push_back(reader.ReadStr());
      reader.SkipValue();
    }
  }
  binary.SetPosition(0);
  return names;
}

// The checks run in order: a form-only property wins, then TabOrder, then the data-module test,
// and anything else is a form. For example, {OldCreateOrder, Width, OnCreate} gives DataModule,
// {OldCreateOrder, Color} gives Form because Color is not in the module list, and an empty list
// gives Form.
TRootKind RootKindOf(const std::vector<String>& names) {
  auto has = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const char* formOnly :
       {"PixelsPerInch", "TextHeight", "Caption", "ClientWidth", "ClientHeight"})
    if (has(formOnly)) return TRootKind::Form;
  if (has("TabOrder")) return TRootKind::Frame;
  static const char* const kModuleProperties[] = {
      "OldCreateOrder", "OnCreate", "OnDestroy",        "Left",          "Top",
      "Height",         "Width",    "HorizontalOffset", "VerticalOffset"};
  // all_of is true on an empty list, so the OldCreateOrder test below is what keeps an empty root
  // from counting as a data module.
  bool moduleOnly = std::all_of(names.begin(), names.end(), [](const String& n) {
    return std::any_of(std::begin(kModuleProperties), std::end(kModuleProperties),
                       [&](const char* m) { return n == m; });
  });
  if (has("OldCreateOrder") && moduleOnly) return TRootKind::DataModule;
  return TRootKind::Form;
}

// The root kind the file holds; a form when the file cannot tell (the
// read that follows reports what is wrong with it).
TRootKind RootKindOfFile(TStream& file) {
  // A text file is converted to binary; otherwise the resource header is skipped and the rest of
  // the file is copied. Any std::exception on the way yields Form.
  try {
    TMemoryStream binary;
    if (TestStreamFormat(file) == sofText) {
      ObjectTextToBinary(file, binary);
    } else {
      ReadResourceHeader(file);
      binary.CopyFrom(file, file.Size() - file.Position());
    }
    return RootKindOf(RootPropertyNames(binary));
  } catch (const std::exception&) {
    return TRootKind::Form;
  }
}

// Every root has no owner; the caller takes ownership through the unique_ptr.
std::unique_ptr<TComponent> NewRoot(TRootKind kind) {
  switch (kind) {
    case TRootKind::Frame:
      return std::make_unique<TFrame>(nullptr);
    case TRootKind::DataModule:
      return std::make_unique<TDataModule>(nullptr);
    case TRootKind::Form:
      break;
  }
  return std::make_unique<TForm>(nullptr);
}

}  // namespace

// The file is copied into memory and the file stream closes at the end of the block. The copy is
// read twice, so it is rewound before the kind is sniffed and again before the real read. If
// ReadFormFromStream throws, the document and its root are freed as the exception passes.
std::unique_ptr<TFormDocument> ReadFormDocument(const String& fileName,
                                                const TFormReadError& onError) {
  auto document = std::make_unique<TFormDocument>();
  TMemoryStream file;
  {
    TFileStream source(fileName, fmOpenRead | fmShareDenyWrite);
    file.CopyFrom(source, 0);
  }
  file.SetPosition(0);
  TRootKind kind = RootKindOfFile(file);
  file.SetPosition(0);
  document->Form = NewRoot(kind);
  ReadFormFromStream(file, document->Form.get(), &document->Events, {}, onError, &document->Style);
  document->FileName = fileName;
  return document;
}

// The form is released to the page only when the document still holds one; the designer receives
// the document's event list by address.
void TFrmDsnEdit::DesignDocument(TFormDocument& document) {
  FFileName = document.FileName;
  FFileStyle = document.Style;
  if (document.Form) DesignForm(document.Form.release());
  FormDesigner->SetEventStore(&document.Events);
}

// FFileName changes only after the save returns, so a save that throws keeps the page's old name.
void TFrmDsnEdit::SaveDocument(const String& fileName) {
  SaveDesignerToFile(fileName, FormDesigner, true, &FFileStyle);
  FFileName = fileName;
}

// Bound to OnEnter in the constructor; its body is empty.
void TFrmDsnEdit::FrameEnter(TObject*) {}

// accept is left as it is, so the insert goes ahead. The editor request is posted rather than run
// here, so that it is handled after the insert has finished.
void TFrmDsnEdit::FormDesignerCanInsert(TObject*, TComponent* component, bool&) {
  if (dynamic_cast<TCustomActionList*>(component))
    PostMessage(Handle(), WM_OPEN_DEFAULT_EDITOR, 0, 0);
}

// A rename of any component other than the root, or a null one, returns at once. A root rename
// sets the caption of the tab sheet hosting the frame to newName, and throws EInvalidCast when the
// parent is not a tab sheet.
void TFrmDsnEdit::FormDesignerCanRename(TObject*, TComponent* component, const String& newName,
                                        bool&) {
  if (component && component != FormDesigner->Root()) return;
  auto* sheet = dynamic_cast<TTabSheet*>(Parent());
  if (!sheet) throw EInvalidCast("Invalid class typecast");
  sheet->SetCaption(newName);
}

// The inherited handling runs first; the editor opens only when exactly one component is selected,
// and it is given the selection's icon component.
void TFrmDsnEdit::WndProc(TMessage& message) {
  inherited::WndProc(message);
  if (message.Msg != WM_OPEN_DEFAULT_EDITOR) return;
  const auto& selection = FormDesigner->Selection();
  if (selection.size() != 1) return;
  FormDesigner->RunDefaultEdit(FormDesigner->IconComponent(selection.front()));
}

// Registers the page class by its class reference.
void RegisterDsnFrmClasses() {
  RegisterClass(TFrmDsnEdit::StaticClass());
}
