/*
 * Draws and edits the inspector's pictured values: colours as swatches with a name or $-hex text
 * and the colour dialog, brush and pen styles as sample boxes, cursors as their images, and
 * enumerations whose pictures are cut from one bitmap resource. The drawing helpers in the
 * anonymous namespace save and restore the canvas pen and brush through TCanvasState, so whatever
 * the caller draws next keeps its own colours. List items are filled, get a picture box at their
 * left and the value text beside it, and PropDrawValueRect reports that same box for the value
 * cell. Pictured enumeration editors share one TEnumPictureSet per class, made on the first
 * Initialize and kept in a function-local static.
 */
#include "inspector/GraphicEditors.h"

#include <cstdio>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/CursorImages.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UITypes.h"

IMPLEMENT_PROPERTY_EDITOR(TColorProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtColorProperty)
IMPLEMENT_PROPERTY_EDITOR(TBrushStyleProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtBrushStyleProperty)
IMPLEMENT_PROPERTY_EDITOR(TPenStyleProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtPenStyleProperty)
IMPLEMENT_PROPERTY_EDITOR(TCursorProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtEnumProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtBooleanProperty)
IMPLEMENT_PROPERTY_EDITOR(TExtAlignProperty)

namespace {

// Keeps the canvas's pen and brush as they were.
class TCanvasState {
 public:
  // Copies the pen and brush into objects of its own, so the destructor can put them back however
  // the drawing in between changed them.
  explicit TCanvasState(TCanvas* canvas) : FCanvas(canvas) {
    FPen.Assign(canvas->Pen());
    FBrush.Assign(canvas->Brush());
  }
  ~TCanvasState() {
    FCanvas->SetPen(&FPen);
    FCanvas->SetBrush(&FBrush);
  }

 private:
  TCanvas* FCanvas;
  TPen FPen;
  TBrush FBrush;
};

TRect SquareAtLeft(const TRect& r) {
  // The box is as wide as the rect is high, e.g. (10,0,200,18) gives (10,0,28,18).
  return Rect(r.Left, r.Top, r.Left + r.Height(), r.Bottom);
}

// The colour square: the background colour outside, the colour inside a frame.
void DrawColorSquare(TCanvas* canvas, const TRect& square, TColor color, bool selected) {
  TCanvasState keep(canvas);
  // The current brush colour is read before anything changes it and serves as the background of
  // the outer frame.
  TColor back = canvas->Brush()->GetColor();
  canvas->Pen()->SetColor(back);
  canvas->Rectangle(square);
  TColor rgb = ColorToRGB(color);
  // A colour counts as light when any channel is above 192; e.g. yellow (255,255,0) gets a black
  // frame, while a dark colour gets a white frame when selected and otherwise a frame in its own
  // colour.
  bool light = GetRValue(rgb) > 192 || GetGValue(rgb) > 192 || GetBValue(rgb) > 192;
  canvas->Pen()->SetColor(light ? clBlack : selected ? clWhite : color);
  canvas->Brush()->SetColor(color);
  // Inset by one pixel so the outer rectangle stays visible as a border around the swatch.
  canvas->Rectangle(square.Left + 1, square.Top + 1, square.Right - 1, square.Bottom - 1);
}

void DrawBrushBox(TCanvas* canvas, const TRect& box, TBrushStyle style) {
  TCanvasState keep(canvas);
  canvas->Pen()->SetColor(canvas->Brush()->GetColor());
  canvas->Brush()->SetColor(clWhite);
  canvas->Rectangle(box);
  canvas->Pen()->SetColor(clWindowText);
  // A clear style would leave the box empty, so it is shown as a solid box in the window colour
  // instead.
  if (style == bsClear) {
    canvas->Brush()->SetColor(clWindow);
    canvas->Brush()->SetStyle(bsSolid);
  } else {
    canvas->Brush()->SetColor(clWindowText);
    canvas->Brush()->SetStyle(style);
  }
  canvas->Rectangle(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
}

void DrawPenBox(TCanvas* canvas, const TRect& box, TPenStyle style, Integer x0, Integer x1) {
  TCanvasState keep(canvas);
  canvas->Brush()->SetColor(clWhite);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Pen()->SetColor(clWindowText);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Rectangle(box);
  canvas->Pen()->SetStyle(style);
  // Two one-pixel lines at y - 1 and y give a two-pixel stroke in the pen style; e.g. top 0 and
  // bottom 16 give lines at rows 7 and 8.
  Integer y = (box.Top + box.Bottom) / 2;
  for (Integer dy = 0; dy < 2; ++dy) {
    canvas->MoveTo(x0, y - 1 + dy);
    canvas->LineTo(x1, y - 1 + dy);
  }
}

TRect Centred(const TRect& r, Integer w, Integer h) {
  // Integer halves of the spare space, e.g. rect (0,0,20,18) with w = h = 14 gives (3,2,17,16); a
  // rect smaller than w or h gives a negative offset.
  Integer x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
  return Rect(x, y, x + w, y + h);
}

}  // namespace

void TValuePictureDrawing::PropDrawName(TCanvas* canvas, const TRect& rect, bool) {
  // Draws nothing when this drawing object is not also a property.
  if (auto* property = dynamic_cast<IProperty*>(this))
    DefaultDrawText(canvas, rect, property->GetName());
}

// ---- Colours ---------------------------------------------------------------------------------

bool TColorProperty::ToIdent(Int64 value, String& ident) {
  return ColorToIdent(value, ident);
}
bool TColorProperty::FromIdent(const String& ident, Int64& value) {
  return IdentToColor(ident, value);
}

String TColorProperty::GetValue() {
  String ident;
  Int64 v = GetOrdValue();
  // Named colours show their identifier; others show the low 32 bits as eight lower-case hex
  // digits, e.g. 0x00FF8000 gives "$00ff8000".
  if (ColorToIdent(v, ident)) return ident;
  char text[16];
  std::snprintf(text, sizeof text, "$%.8x", static_cast<unsigned>(static_cast<std::uint32_t>(v)));
  return text;
}

void TColorProperty::GetValues(const TGetStrProc& proc) {
  GetColorValues(proc);
}

void TColorProperty::RunColorDialog(Integer helpContext) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(static_cast<TColor>(GetOrdValue()));
  dialog.SetHelpContext(helpContext);
  // The help button is added only for a non-zero context; Edit passes one, the preview click
  // passes 0.
  if (helpContext) dialog.SetOptions(dialog.Options() + cdShowHelp);
  // The property is written only when the dialog returns true.
  if (dialog.Execute()) SetOrdValue(dialog.Color());
}

void TColorProperty::Edit() {
  RunColorDialog(25010);
}

void TColorProperty::ListMeasureWidth(const String&, TCanvas* canvas, Integer& width) {
  // Adds room for the swatch, which is roughly as wide as a text line is high.
  width += canvas->TextHeight("M");
}

void TColorProperty::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                                   bool selected) {
  Int64 color = 0;
  // Value text that is no colour identifier is read as a number, and 0 is used when that also
  // fails.
  if (!IdentToColor(value, color)) color = StrToInt64Def(value, 0);
  TRect square = SquareAtLeft(rect);
  {
    TCanvasState keep(canvas);
    canvas->FillRect(rect);
  }
  DrawColorSquare(canvas, square, static_cast<TColor>(color), selected);
  DefaultDrawText(canvas, Rect(square.Right, rect.Top, rect.Right, rect.Bottom), value);
}

void TColorProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) {
  // With no visual value, the cell gets empty text and no swatch.
  if (GetVisualValue().empty()) return DefaultDrawText(canvas, rect, String());
  DrawColorSquare(canvas, SquareAtLeft(rect), static_cast<TColor>(GetOrdValue()), selected);
}

void TColorProperty::PropDrawValueRect(const TRect& rect, TRect& pictureRect) {
  pictureRect = SquareAtLeft(rect);
}

void TExtColorProperty::DrawPreview(TCanvas* canvas, const TRect& rect) {
  TCanvasState keep(canvas);
  canvas->Brush()->SetColor(static_cast<TColor>(GetOrdValue()));
  canvas->Brush()->SetStyle(bsSolid);
  // A 14 by 14 swatch inside the 16 pixel preview width.
  canvas->FillRect(Centred(rect, 14, 14));
}

void TExtColorProperty::PreviewClick(TMouseButton button, const TPoint&) {
  if (button == mbLeft) RunColorDialog(0);
}

// ---- Brush and pen styles
// --------------------------------------------------------------------------

void TPicturedEnumDrawing::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                                         bool) {
  // The picture box width comes from the item height: equal to it for brush styles, twice it for
  // pen styles.
  Integer w = PictureWidth(rect.Height());
  {
    TCanvasState keep(canvas);
    canvas->FillRect(rect);
  }
  DrawPicture(ValueFromName(value), canvas, Rect(rect.Left, rect.Top, rect.Left + w, rect.Bottom));
  DefaultDrawText(canvas, Rect(rect.Left + w, rect.Top, rect.Right, rect.Bottom), value);
}

void TPicturedEnumDrawing::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
  if (GetVisualValue().empty()) return DefaultDrawText(canvas, rect, String());
  Integer w = PictureWidth(rect.Height());
  DrawPicture(GetOrdValue(), canvas, Rect(rect.Left, rect.Top, rect.Left + w, rect.Bottom));
}

void TPicturedEnumDrawing::PropDrawValueRect(const TRect& rect, TRect& pictureRect) {
  pictureRect = Rect(rect.Left, rect.Top, rect.Left + PictureWidth(rect.Height()), rect.Bottom);
}

void TBrushStyleProperty::ListMeasureWidth(const String&, TCanvas* canvas, Integer& width) {
  width += canvas->TextHeight("A");
}

void TBrushStyleProperty::DrawPicture(Int64 value, TCanvas* canvas, const TRect& box) {
  DrawBrushBox(canvas, box, static_cast<TBrushStyle>(value));
}

void TExtBrushStyleProperty::DrawPreview(TCanvas* canvas, const TRect& rect) {
  TCanvasState keep(canvas);
  TRect box = Centred(rect, 14, 14);
  canvas->Pen()->SetColor(clWindowText);
  canvas->Brush()->SetColor(clWindowText);
  TBrushStyle style = static_cast<TBrushStyle>(GetOrdValue());
  canvas->Brush()->SetStyle(style);
  // A clear style gets no fill, only the outline drawn below.
  if (style != bsClear) canvas->FillRect(box);
  // The brush is cleared before the outline so Rectangle does not fill over the pattern.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(box);
}

void TPenStyleProperty::GetValues(const TGetStrProc& proc) {
  // Offers only the ordinals from psSolid to psInsideFrame, whatever else the type holds.
  for (Int64 v = psSolid; v <= psInsideFrame; ++v) proc(GetEnumName(GetPropType(), v));
}

void TPenStyleProperty::ListMeasureWidth(const String&, TCanvas* canvas, Integer& width) {
  // Matches the pen picture box of twice the item height.
  width += 2 * canvas->TextHeight("X");
}

void TPenStyleProperty::DrawPicture(Int64 value, TCanvas* canvas, const TRect& box) {
  DrawPenBox(canvas, box, static_cast<TPenStyle>(value), box.Left + 1, box.Right - 1);
}

void TExtPenStyleProperty::DrawPreview(TCanvas* canvas, const TRect& rect) {
  TRect box = Centred(rect, 30, 14);
  // A 30 pixel box, so x1 = Left + 29 equals the Right - 1 that DrawPicture uses.
  DrawPenBox(canvas, box, static_cast<TPenStyle>(GetOrdValue()), box.Left + 1, box.Left + 29);
}

// ---- Cursors
// ------------------------------------------------------------------------------------------

bool TCursorProperty::ToIdent(Int64 value, String& ident) {
  return CursorToIdent(value, ident);
}
bool TCursorProperty::FromIdent(const String& ident, Int64& value) {
  return IdentToCursor(ident, value);
}

void TCursorProperty::GetValues(const TGetStrProc& proc) {
  GetCursorValues([&](const String& name) { proc(name); });
}

void TCursorProperty::ListMeasureWidth(const String&, TCanvas*, Integer& width) {
  // Room for the cursor image plus a two-pixel margin on each side.
  width += GetSystemMetricsCursorWidth() + 4;
}

void TCursorProperty::ListMeasureHeight(const String&, TCanvas* canvas, Integer& height) {
  // The larger of the cursor height with margins and a line of text with ascender and descender.
  height = std::max(GetSystemMetricsCursorHeight() + 4, canvas->TextHeight("Wg"));
}

// The cursor's picture at (left + 2, top + 2), its name right of it.
void TCursorProperty::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect, bool) {
  canvas->FillRect(rect);
  Int64 cursor = 0;
  // Only names IdentToCursor knows get an image; the text is drawn for every name.
  if (IdentToCursor(value, cursor))
    DrawCursorImage(canvas, rect.Left + 2, rect.Top + 2, static_cast<TCursor>(cursor));
  DefaultDrawText(
      canvas,
      Rect(rect.Left + GetSystemMetricsCursorWidth() + 3, rect.Top, rect.Right, rect.Bottom),
      value);
}

void TCursorProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
  DefaultDrawText(canvas, rect, GetVisualValue());
}

// ---- Pictured enumerations
// ------------------------------------------------------------------------------

TEnumPictureSet::TEnumPictureSet(const String& resourceName, Integer count) {
  // Splits the resource bitmap into `count` strips of equal width; with count <= 0 or a bitmap
  // narrower than count, the set stays empty with zero width and height.
  TBitmap source;
  source.LoadFromResourceName(resourceName);
  if (count <= 0 || source.Width() < count) return;
  // Integer division drops spare columns, e.g. a width of 44 with count 3 gives strips 14 wide and
  // leaves the last two columns unused.
  FWidth = source.Width() / count;
  FHeight = source.Height();
  // The bottom-left pixel of the whole source sets the transparent colour for every picture.
  TColor transparent = source.Pixel(0, FHeight - 1);
  for (Integer i = 0; i < count; ++i) {
    // The set owns these bitmaps; the destructor deletes them.
    auto* picture = new TBitmap;
    picture->SetSize(FWidth, FHeight);
    picture->Canvas()->CopyRect(Rect(0, 0, FWidth, FHeight), source.Canvas(),
                                Rect(i * FWidth, 0, (i + 1) * FWidth, FHeight));
    picture->SetTransparentColor(transparent);
    picture->SetTransparentMode(tmFixed);
    picture->SetTransparent(true);
    FPictures.push_back(picture);
  }
}

TEnumPictureSet::~TEnumPictureSet() {
  for (TBitmap* b : FPictures) delete b;
}

void TEnumPictureSet::Draw(TCanvas* canvas, Integer x, Integer y, Integer index) const {
  // An ordinal outside the picture range draws nothing.
  if (index < 0 || index >= Count()) return;
  canvas->Draw(x, y, FPictures[static_cast<std::size_t>(index)]);
}

const TEnumPictureSet* TExtEnumProperty::SharedPictureSet(std::unique_ptr<TEnumPictureSet>& slot) {
  if (!slot) {
    PTypeInfo t = GetPropType();
    // A type whose MinValue is negative gets two pictures; otherwise one per ordinal, e.g. Min 0
    // and Max 6 give 7.
    Integer count = t->MinValue < 0 ? 2 : static_cast<Integer>(t->MaxValue - t->MinValue + 1);
    // Built once per slot, with the resource name of the editor that first asks.
    slot = std::make_unique<TEnumPictureSet>(GetResourceName(), count);
  }
  return slot.get();
}

void TExtEnumProperty::Initialize() {
  FPictures = PictureSetOfClass();
  // An empty set is treated as none, so the editor falls back to plain text drawing.
  if (FPictures && FPictures->Count() == 0) FPictures = nullptr;
}

Integer TExtEnumProperty::GetPreviewWidth() {
  return FPictures ? FPictures->Width() + 4 : 0;
}

void TExtEnumProperty::DrawPreview(TCanvas* canvas, const TRect& rect) {
  if (!FPictures) return;
  FPictures->Draw(canvas, rect.Left + 2, rect.Top + (rect.Height() - FPictures->Height()) / 2,
                  static_cast<Integer>(GetOrdValue()));
}

void TExtEnumProperty::ListMeasureHeight(const String&, TCanvas* canvas, Integer& height) {
  // The height is raised only when the pictures are taller than a text line, to the picture height
  // plus 2.
  if (FPictures && FPictures->Height() > canvas->TextHeight("A")) height = FPictures->Height() + 2;
}

void TExtEnumProperty::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                                     bool) {
  {
    TCanvasState keep(canvas);
    canvas->FillRect(rect);
  }
  if (!FPictures) return DefaultDrawText(canvas, rect, value);
  FPictures->Draw(canvas, rect.Left + 3, rect.Top + (rect.Height() - FPictures->Height()) / 2,
                  static_cast<Integer>(ValueFromName(value)));
  DefaultDrawText(
      canvas, Rect(rect.Left + FPictures->Width() + 3, rect.Top, rect.Right, rect.Bottom), value);
}

void TExtEnumProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
  if (!FPictures) return DefaultDrawText(canvas, rect, GetVisualValue());
  // With no visual value, the cell shows neither text nor picture.
  if (GetVisualValue().empty()) return;
  FPictures->Draw(canvas, rect.Left + 3, rect.Top + (rect.Height() - FPictures->Height()) / 2,
                  static_cast<Integer>(GetOrdValue()));
}

// The list writes the value text one pixel right of the picture part, at
// x + picture width + 4.
void TExtEnumProperty::PropDrawValueRect(const TRect& rect, TRect& pictureRect) {
  Integer w = FPictures ? FPictures->Width() + 3 : 0;
  pictureRect = Rect(rect.Left, rect.Top, rect.Left + w, rect.Bottom);
}

const TEnumPictureSet* TExtBooleanProperty::PictureSetOfClass() {
  // Each subclass has its own static slot, so Boolean and alignment editors never share pictures.
  static std::unique_ptr<TEnumPictureSet> set;
  return SharedPictureSet(set);
}

void TExtBooleanProperty::PreviewClick(TMouseButton, const TPoint&) {
  // Nothing happens for read-only properties; 0 becomes 1 and any other value becomes 0.
  if (Writable()) SetOrdValue(GetOrdValue() == 0 ? 1 : 0);
}

const TEnumPictureSet* TExtAlignProperty::PictureSetOfClass() {
  static std::unique_ptr<TEnumPictureSet> set;
  return SharedPictureSet(set);
}
