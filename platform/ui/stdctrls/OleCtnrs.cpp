/*
 * Implements a container control that stands in for an embedded OLE object on a system without
 * OLE. The class publishes its properties for streaming and holds the object only as raw bytes.
 * Those bytes arrive through the form's binary Data property or LoadFromFile, and they leave
 * unchanged through the same property or SaveToFile. Paint draws a placeholder that describes the
 * bytes. Each operation that would need OLE goes through OleNotAvailable, which stores the reason
 * in LastError and then throws EOleError. Dispatch only records a reason when a message would
 * activate the object.
 */
#include "platform/ui/stdctrls/OleCtnrs.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"

using comctrls::TPublisher;

DEFINE_TYPEINFO(TypeInfo_TAutoActivate, MakeEnumType("TAutoActivate", {"aaManual", "aaGetFocus", "aaDoubleClick"}))
DEFINE_TYPEINFO(TypeInfo_TSizeMode, MakeEnumType("TSizeMode", {"smClip", "smCenter", "smScale", "smStretch", "smAutoSize"}))
DEFINE_TYPEINFO(TypeInfo_TObjectMoveEvent,
                MakeMethodType("TObjectMoveEvent", {{0, "OleContainer", "TOleContainer"}, {pfConst, "Bounds", "TRect"}}))

IMPLEMENT_CLASS(TOleContainer) {
  // The publisher adds the common control properties, and b adds the container's own. The Default
  // values given here match the field initializers in the header; for example, AutoActivate starts
  // as aaDoubleClick in both places.
  TPublisher<TOleContainer> p(b);
  b.Prop<&TOleContainer::AllowInPlace, &TOleContainer::SetAllowInPlace>("AllowInPlace", TypeInfo_Boolean).Default(true);
  b.Prop<&TOleContainer::AllowActiveDoc, &TOleContainer::SetAllowActiveDoc>("AllowActiveDoc", TypeInfo_Boolean).Default(true);
  b.Prop<&TOleContainer::AutoActivate, &TOleContainer::SetAutoActivate>("AutoActivate", TypeInfo_TAutoActivate).Default(aaDoubleClick);
  b.Prop<&TOleContainer::AutoVerbMenu, &TOleContainer::SetAutoVerbMenu>("AutoVerbMenu", TypeInfo_Boolean).Default(true);
  p.Align();
  p.Anchors();
  b.Prop<&TOleContainer::BorderStyle, &TOleContainer::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  p.Caption();
  p.Color(clWindow);
  p.Constraints();
  p.Ctl3D();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  b.Prop<&TOleContainer::OldStreamFormat, &TOleContainer::SetOldStreamFormat>("OldStreamFormat", TypeInfo_Boolean).Default(false);
  p.ParentColor(false);
  p.ParentCtl3D();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TOleContainer::SizeMode, &TOleContainer::SetSizeMode>("SizeMode", TypeInfo_TSizeMode).Default(smClip);
  p.ShowHint();
  p.TabOrder();
  p.TabStop(true);
  p.Visible();
  b.Prop<&TOleContainer::OnActivate, &TOleContainer::OnActivate>("OnActivate", TypeInfo_TNotifyEvent);
  p.OnClick();
  p.OnContextPopup();
  b.Prop<&TOleContainer::OnDeactivate, &TOleContainer::OnDeactivate>("OnDeactivate", TypeInfo_TNotifyEvent);
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.KeyEvents();
  p.MouseEvents();
  b.Prop<&TOleContainer::OnObjectMove, &TOleContainer::OnObjectMove>("OnObjectMove", TypeInfo_TObjectMoveEvent);
  p.OnResize();
  p.OnStartDrag();
}

TOleContainer::TOleContainer(TComponent* owner) : TCustomControl(owner) {
  // The starting state mirrors the published defaults: TabStop true, ParentColor false, Color
  // clWindow. The brush is set to the same colour so that the background agrees with FColor before
  // any painting.
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = 121;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

// Destroying() runs before the members are torn down.
TOleContainer::~TOleContainer() { Destroying(); }

void TOleContainer::SetBorderStyle(TBorderStyle v) {
  FBorderStyle = v;
  Invalidate();
}
void TOleContainer::SetSizeMode(TSizeMode v) {
  FSizeMode = v;
  Invalidate();
}

// The reason is stored before the throw, so LastError still holds it after a caller catches the
// EOleError.
void TOleContainer::OleNotAvailable(const String& operation) {
  FLastError = "Cannot " + operation + ": OLE objects are not available on this system";
  throw EOleError(FLastError);
}

// Because OleNotAvailable is [[noreturn]], none of these operations returns normally, including
// the ones declared to return bool.
bool TOleContainer::InsertObjectDialog() { OleNotAvailable("insert an object"); }
bool TOleContainer::PasteSpecialDialog() { OleNotAvailable("paste an object"); }
void TOleContainer::Copy() { OleNotAvailable("copy the object"); }
void TOleContainer::ObjectPropertiesDialog() { OleNotAvailable("show the object's properties"); }
void TOleContainer::DoVerb(Integer) { OleNotAvailable("run the object's verb"); }
void TOleContainer::CreateObject(const String& oleClassName, bool) { OleNotAvailable("create a " + oleClassName + " object"); }
void TOleContainer::CreateObjectFromFile(const String& fileName, bool) { OleNotAvailable("create an object from " + fileName); }
void TOleContainer::CreateLinkToFile(const String& fileName, bool) { OleNotAvailable("link to " + fileName); }

// The object data as a form file stores it, so that it survives a save.
void TOleContainer::LoadFromFile(const String& fileName) {
  // The whole file becomes the object data. An empty file leaves FData empty, so State() reports
  // osEmpty and ReadBuffer is skipped.
  TFileStream f(fileName, fmOpenRead);
  FData.resize(static_cast<std::size_t>(f.Size()));
  if (!FData.empty()) f.ReadBuffer(FData.data(), static_cast<Int64>(FData.size()));
  Invalidate();
}

// fmCreate replaces any existing file; with no data, the result is an empty file.
void TOleContainer::SaveToFile(const String& fileName) {
  TFileStream f(fileName, fmCreate);
  if (!FData.empty()) f.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

// Clearing FData makes HasObject() false and State() osEmpty.
void TOleContainer::DestroyObject() {
  FData.clear();
  FVerbs.clear();
  Invalidate();
}

void TOleContainer::Close() {}

void TOleContainer::DefineProperties(TFiler* filer) {
  TCustomControl::DefineProperties(filer);
  // The reader takes every byte from the stream's current position to its end. The last argument
  // writes Data only when bytes are held, so a form file loaded with an object is written back
  // with the same bytes.
  filer->DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        FData.resize(static_cast<std::size_t>(s.Size() - s.Position()));
        if (!FData.empty()) s.ReadBuffer(FData.data(), static_cast<Int64>(FData.size()));
      },
      [this](TStream& s) {
        if (!FData.empty()) s.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
      },
      !FData.empty());
}

// The control is filled with its colour, with a sunken edge when BorderStyle is bsSingle. Grey
// text is centred inside a 4-pixel margin. With no object, the text is the component name at
// design time and empty at run time.
void TOleContainer::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(r);
  if (FBorderStyle == bsSingle) {
    TRect e = r;
    DrawEdge(c, e, EDGE_SUNKEN, BF_RECT);
  }
  c->Font()->Assign(Font());
  c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  TRect t{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4};
  String text = HasObject() ? String("OLE object (") + std::to_string(FData.size()) + " bytes)\nnot shown: no OLE on this system"
                            : (IsDesigning() ? Name() : String());
  c->DrawText(text, t, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  // The brush style goes back to solid so that later drawing on this canvas does not keep the
  // clear brush.
  c->Brush()->SetStyle(bsSolid);
}

// Activating the object (a double-click or focus, as AutoActivate says)
// cannot run it; the container says so in its error text.
void TOleContainer::Dispatch(TMessage& m) {
  // The base class handles the message first. After that, activation is noted only at run time and
  // only when an object is held; nothing is thrown and no event fires.
  TCustomControl::Dispatch(m);
  if (IsDesigning() || !HasObject()) return;
  bool activate = (m.Msg == WM_LBUTTONDBLCLK && FAutoActivate == aaDoubleClick) ||
                  (m.Msg == WM_SETFOCUS && FAutoActivate == aaGetFocus);
  if (activate) FLastError = "Cannot activate the object: OLE objects are not available on this system";
}

void RegisterOleCtnrsClasses() { RegisterClasses({TOleContainer::StaticClass()}); }
