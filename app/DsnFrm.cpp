#include "app/DsnFrm.h"

#include "designer/BoundCtrl.h"
#include "designer/DesignSurface.h"
#include "designer/FormDesigner.h"
#include "designer/TabOrderIcons.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrls.h"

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
  bitmap->SetSize(6, 6);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 6, 6));
  canvas->Brush()->SetColor(clNavy);
  canvas->FillRect(Rect(1, 1, 5, 5));
}

}  // namespace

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
  FormDesigner->SetDesignSurface(DesignSurface1);
  FormDesigner->OnCanInsert.SetMethod(MakeMethod<&TFrmDsnEdit::FormDesignerCanInsert>(this));
  FormDesigner->OnCanRename.SetMethod(MakeMethod<&TFrmDsnEdit::FormDesignerCanRename>(this));
}

TFrmDsnEdit::~TFrmDsnEdit() {
  // The designed form goes first, so that the designer sees its root
  // disappear and deactivates while the surface still exists.
  TComponent* root = FDesignedRoot.Get();
  if (!root && FormDesigner) root = FormDesigner->Target();
  delete root;
}

void TFrmDsnEdit::DesignForm(TComponent* form) {
  FDesignedRoot.Set(form);
  FormDesigner->SetTarget(form);
  FormDesigner->SetActive(true);
  // Activation records the first snapshot; the document is unchanged.
  FormDesigner->SetModified(false);
}

void TFrmDsnEdit::FrameEnter(TObject*) {}

void TFrmDsnEdit::FormDesignerCanInsert(TObject*, TComponent* component, bool&) {
  if (dynamic_cast<TCustomActionList*>(component))
    PostMessage(Handle(), WM_OPEN_DEFAULT_EDITOR, 0, 0);
}

void TFrmDsnEdit::FormDesignerCanRename(TObject*, TComponent* component, const String& newName,
                                        bool&) {
  if (component && component != FormDesigner->Root()) return;
  auto* sheet = dynamic_cast<TTabSheet*>(Parent());
  if (!sheet) throw EInvalidCast("Invalid class typecast");
  sheet->SetCaption(newName);
}

void TFrmDsnEdit::WndProc(TMessage& message) {
  inherited::WndProc(message);
  if (message.Msg != WM_OPEN_DEFAULT_EDITOR) return;
  const auto& selection = FormDesigner->Selection();
  if (selection.size() != 1) return;
  FormDesigner->RunDefaultEdit(FormDesigner->IconComponent(selection.front()));
}

void RegisterDsnFrmClasses() {
  RegisterClass(TFrmDsnEdit::StaticClass());
}
