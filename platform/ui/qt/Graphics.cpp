// The canvas on a Qt painter, and the pixel side of bitmaps and icons.
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QTextLayout>
#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/qt/QtInternal.h"

IMPLEMENT_CLASS(TCanvas) {}
IMPLEMENT_CLASS(TBitmap) {}
IMPLEMENT_CLASS(TIcon) {}

// The canvas of a bitmap draws on its pixels.
class TBitmapCanvas : public TCanvas {
 public:
  // The bitmap owns this canvas; FBitmap is a back pointer.
  explicit TBitmapCanvas(TBitmap* b) : FBitmap(b) {}
  ~TBitmapCanvas() override { Free(); }
  // Drops the device context so the next drawing builds a new one over the bitmap's current image;
  // the bitmap calls this before replacing FImage.
  void Free() {
    if (FOwnDC) {
      SetHandle(nullptr);
      FOwnDC.reset();
    }
  }
  // Called from TBitmap::Dormant before the bitmap reads or replaces its pixels.
  void Suspend() {
    if (FOwnDC) FOwnDC->Suspend();
  }

 protected:
  // Drawing changes the pixels: the loaded bytes no longer describe them.
  void Changing() override {
    // Clearing FData makes SaveToStream encode the drawn pixels instead of writing the old loaded
    // bytes.
    FBitmap->FData.clear();
    TCanvas::Changing();
  }
  void CreateHandle() override {
    // A bitmap with no image yet gets an empty one so the context has an image to point at.
    if (!FBitmap->FImage) FBitmap->FImage = std::make_unique<TImageData>();
    FOwnDC = std::make_unique<TDeviceContext>();
    FOwnDC->Image = &FBitmap->FImage->Image;
    // A null (zero-size) image gets no paint device.
    FOwnDC->Device = FOwnDC->Image->isNull() ? nullptr : FOwnDC->Image;
    SetHandle(FOwnDC.get());
  }

 private:
  TBitmap* FBitmap;
  std::unique_ptr<TDeviceContext> FOwnDC;
};

namespace {

QPen MakePen(const TPen* pen) {
  // A clear style or a no-op mode draws no outline.
  if (pen->GetStyle() == psClear || pen->GetMode() == pmNop) return QPen(Qt::NoPen);
  QPen p(ToQColor(pen->GetColor()));
  // A width of 0 is drawn as 1.
  p.setWidth(std::max(1, pen->GetWidth()));
  // Flat caps and miter joins keep line ends at the given points instead of extending them by half
  // the width.
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  switch (pen->GetStyle()) {
    case psDash:
      p.setStyle(Qt::DashLine);
      break;
    case psDot:
      p.setStyle(Qt::DotLine);
      break;
    case psDashDot:
      p.setStyle(Qt::DashDotLine);
      break;
    case psDashDotDot:
      p.setStyle(Qt::DashDotDotLine);
      break;
    default:
      p.setStyle(Qt::SolidLine);
      break;
  }
  // Black and white modes only force the colour; their composition stays the default SourceOver
  // from PenComposition.
  if (pen->GetMode() == pmBlack) p.setColor(Qt::black);
  if (pen->GetMode() == pmWhite) p.setColor(Qt::white);
  return p;
}

QBrush MakeBrush(const TBrush* b) {
  switch (b->GetStyle()) {
    case bsClear:
      return QBrush(Qt::NoBrush);
    case bsHorizontal:
      return QBrush(ToQColor(b->GetColor()), Qt::HorPattern);
    case bsVertical:
      return QBrush(ToQColor(b->GetColor()), Qt::VerPattern);
    case bsFDiagonal:
      return QBrush(ToQColor(b->GetColor()), Qt::FDiagPattern);
    case bsBDiagonal:
      return QBrush(ToQColor(b->GetColor()), Qt::BDiagPattern);
    case bsCross:
      return QBrush(ToQColor(b->GetColor()), Qt::CrossPattern);
    case bsDiagCross:
      return QBrush(ToQColor(b->GetColor()), Qt::DiagCrossPattern);
    default:
      break;
  }
  // Any other style uses the brush's bitmap as a pattern when it has pixels, else a flat colour.
  if (b->GetBitmap() && b->GetBitmap()->ImageData())
    return QBrush(b->GetBitmap()->ImageData()->Image);
  return QBrush(ToQColor(b->GetColor()));
}

QPainter::CompositionMode PenComposition(TPenMode m) {
  switch (m) {
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    default:
      // pmCopy and modes with no raster op here draw normally.
      return QPainter::CompositionMode_SourceOver;
  }
}

// Modes that toggle pixels; their overlay shapes are recorded as inverted.
bool Inverting(TPenMode m) {
  return m == pmNotXor || m == pmXor || m == pmNot;
}

// Either paints the path or, on a window's overlay, records it.
void Emit(TCanvas* c, HDC dc, const QPainterPath& path, bool usePen, bool useBrush,
          bool forceInvert = false) {
  QPen pen = usePen ? MakePen(c->Pen()) : QPen(Qt::NoPen);
  QBrush brush = useBrush ? MakeBrush(c->Brush()) : QBrush(Qt::NoBrush);
  bool invert = forceInvert || Inverting(c->Pen()->GetMode());
  // An overlay context (from GetDC) paints nothing; each shape is toggled into the window's
  // overlay list, so drawing the same shape twice removes it.
  if (dc->OverlayWindow) {
    ws::TWindow* w = dc->OverlayWindow;
    // A window without an overlay drops the shape.
    if (!w->Overlay) return;
    TOverlayShape s;
    // Stored in window coordinates by adding the context origin.
    s.Path = path.translated(dc->Origin);
    if (dc->HasClip) {
      QPainterPath clip;
      clip.addRegion(dc->Clip.translated(dc->Origin));
      // The clip is applied only to brush-only fills; shapes with a pen are recorded unclipped.
      if (useBrush && !usePen) s.Path = s.Path.intersected(clip);
    }
    // Inverted outlines are recorded black with the pen's width and style; the Inverted flag, not
    // the colour, decides how they show.
    s.Pen = invert && usePen
                ? QPen(Qt::black, pen.widthF(), pen.style(), Qt::FlatCap, Qt::MiterJoin)
                : pen;
    // A pen with no outline stays without one instead of becoming a black line.
    if (invert && pen.style() == Qt::NoPen) s.Pen = pen;
    s.Brush = brush;
    s.Inverted = invert;
    w->Overlay->Toggle(s);
    return;
  }
  QPainter* p = dc->P();
  if (!p) return;
  // No antialiasing, so edges fall on whole pixels as the raster ops need.
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setCompositionMode(usePen ? PenComposition(c->Pen()->GetMode())
                               : QPainter::CompositionMode_SourceOver);
  // forceInvert overrides the pen's mode with xor.
  if (forceInvert) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->setPen(pen);
  p->setBrush(brush);
  p->drawPath(path);
  // Reset so later drawing on the same painter composes normally.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A rectangle outline of a 1-pixel pen covers l..r-1, t..b-1.
QRectF OutlineRect(Integer l, Integer t, Integer r, Integer b, Integer penWidth) {
  // Moves the rectangle in by half the pen width so the stroke stays inside l..r-1. Width 1 on
  // (0,0,10,10) gives (0.5,0.5) to (9.5,9.5); width 3 gives (1.5,1.5) sized 7x7, whose stroke
  // spans 0 to 10.
  qreal half = penWidth / 2.0;
  if (penWidth <= 1) return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
  return QRectF(l + half, t + half, r - l - penWidth, b - t - penWidth);
}

}  // namespace

// ---- TCanvas
// ------------------------------------------------------------------------------------------
TCanvas::TCanvas() {
  FFont = std::make_unique<TFont>();
  FPen = std::make_unique<TPen>();
  FBrush = std::make_unique<TBrush>();
}

TCanvas::~TCanvas() = default;

// The device context is created lazily on first use.
HDC TCanvas::Handle() {
  RequiredState();
  return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
  FHandle = dc;
}

void TCanvas::RequiredState() {
  if (!FHandle) CreateHandle();
  // Throws when CreateHandle produced no context.
  if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::Changing() {
  OnChanging(this);
}
void TCanvas::Changed() {
  OnChange(this);
}

TRect TCanvas::ClipRect() {
  RequiredState();
  return GetClipBox(FHandle);
}

void TCanvas::MoveTo(Integer x, Integer y) {
  FPenPos = {x, y};
}

void TCanvas::LineTo(Integer x, Integer y) {
  RequiredState();
  Changing();
  // Plain solid one-pixel copy lines on a real painter are drawn directly; every other pen, and
  // any overlay, goes through a path and Emit.
  if (!FHandle->OverlayWindow && FPen->GetMode() == pmCopy && FPen->GetWidth() <= 1 &&
      FPen->GetStyle() == psSolid) {
    // The common case drawn directly: a one-pixel line without its end point.
    if (QPainter* p = FHandle->P()) {
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->setRenderHint(QPainter::Antialiasing, false);
      p->setPen(ToQColor(FPen->GetColor()));
      Integer dx = x - FPenPos.X, dy = y - FPenPos.Y;
      Integer steps = std::max(std::abs(dx), std::abs(dy));
      if (steps > 0) {
        // The last pixel before the end point, along the line.
        Integer ex = FPenPos.X + (dx * (steps - 1) + (dx >= 0 ? steps / 2 : -(steps / 2))) / steps;
        Integer ey = FPenPos.Y + (dy * (steps - 1) + (dy >= 0 ? steps / 2 : -(steps / 2))) / steps;
        p->drawLine(FPenPos.X, FPenPos.Y, ex, ey);
      }
    }
    // The pen position moves even with no painter, so the next LineTo starts here.
    FPenPos = {x, y};
    Changed();
    return;
  }
  QPainterPath path;
  // The end point is not drawn, as on the desktop.
  QPointF a(FPenPos.X + 0.5, FPenPos.Y + 0.5), b(x + 0.5, y + 0.5);
  QPointF d = b - a;
  qreal len = std::hypot(d.x(), d.y());
  // Pulls the end back by one pixel along the line so the end pixel is left out; a zero-length
  // line stays a point.
  if (len > 0) b -= d / len;
  path.moveTo(a);
  path.lineTo(b);
  Emit(this, FHandle, path, true, false);
  FPenPos = {x, y};
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  RequiredState();
  Changing();
  QPainterPath path;
  path.moveTo(points[0].X + 0.5, points[0].Y + 0.5);
  // Unlike LineTo, the last point is not left out, and the pen position does not move.
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].X + 0.5, points[i].Y + 0.5);
  Emit(this, FHandle, path, true, false);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  RequiredState();
  Changing();
  QPolygonF poly;
  for (const TPoint& p : points) poly << QPointF(p.X + 0.5, p.Y + 0.5);
  QPainterPath path;
  path.addPolygon(poly);
  // Closed, filled with the brush and outlined with the pen.
  path.closeSubpath();
  Emit(this, FHandle, path, true, true);
  Changed();
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  RequiredState();
  Changing();
  QPainterPath path;
  // A clear pen still places the rectangle as a width-1 pen would.
  path.addRect(OutlineRect(x1, y1, x2, y2, FPen->GetStyle() == psClear ? 1 : FPen->GetWidth()));
  Emit(this, FHandle, path, true, true);
  Changed();
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3) {
  RequiredState();
  Changing();
  QPainterPath path;
  // The corner ellipse's width and height x3, y3 are halved into radii.
  path.addRoundedRect(OutlineRect(x1, y1, x2, y2, FPen->GetWidth()), x3 / 2.0, y3 / 2.0);
  Emit(this, FHandle, path, true, true);
  Changed();
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2) {
  RequiredState();
  Changing();
  QPainterPath path;
  path.addEllipse(OutlineRect(x1, y1, x2, y2, FPen->GetWidth()));
  Emit(this, FHandle, path, true, true);
  Changed();
}

namespace {
qreal AngleOf(QRectF r, Integer x, Integer y) {
  QPointF c = r.center();
  // Scales each offset by the other axis so a point on a stretched ellipse maps to the angle Qt's
  // arcs use; Y is negated because screen Y grows downward while Qt's angles run
  // counter-clockwise. Right of the centre gives 0, above it 90.
  return std::atan2(-(y - c.y()) * r.width(), (x - c.x()) * r.height()) * 180.0 / M_PI;
}
}  // namespace

void TCanvas::Arc(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3,
                  Integer x4, Integer y4) {
  RequiredState();
  Changing();
  QRectF r = OutlineRect(x1, y1, x2, y2, FPen->GetWidth());
  qreal a1 = AngleOf(r, x3, y3), a2 = AngleOf(r, x4, y4);
  qreal span = a2 - a1;
  // Arcs run counter-clockwise from the start point to the end point; equal points give a full
  // 360-degree arc.
  if (span <= 0) span += 360;
  QPainterPath path;
  path.arcMoveTo(r, a1);
  path.arcTo(r, a1, span);
  Emit(this, FHandle, path, true, false);
  Changed();
}

void TCanvas::Pie(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3,
                  Integer x4, Integer y4) {
  RequiredState();
  Changing();
  QRectF r = OutlineRect(x1, y1, x2, y2, FPen->GetWidth());
  qreal a1 = AngleOf(r, x3, y3), a2 = AngleOf(r, x4, y4);
  qreal span = a2 - a1;
  if (span <= 0) span += 360;
  QPainterPath path;
  // Starting at the centre makes the closed path include both radii.
  path.moveTo(r.center());
  path.arcTo(r, a1, span);
  path.closeSubpath();
  Emit(this, FHandle, path, true, true);
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  RequiredState();
  Changing();
  // Solid colour fills on a real painter are filled directly; patterned or bitmap brushes and
  // overlays go through Emit.
  if (!FHandle->OverlayWindow && FBrush->GetStyle() == bsSolid && !FBrush->GetBitmap()) {
    if (QPainter* p = FHandle->P()) {
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(FBrush->GetColor()));
    }
    Changed();
    return;
  }
  QPainterPath path;
  path.addRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
  Emit(this, FHandle, path, false, true);
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  RequiredState();
  Changing();
  // A one-pixel frame in the brush's colour.
  QPainterPath path;
  // Odd-even filling of the outer and inner rectangles leaves a one-pixel ring: (0,0,10,10) minus
  // the 8x8 at (1,1). max(0, ...) keeps the inner size valid for rectangles under two pixels.
  path.setFillRule(Qt::OddEvenFill);
  path.addRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
  path.addRect(
      QRectF(r.Left + 1, r.Top + 1, std::max(0, r.Width() - 2), std::max(0, r.Height() - 2)));
  Emit(this, FHandle, path, false, true);
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  RequiredState();
  Changing();
  QPainterPath path;
  path.addRect(OutlineRect(r.Left, r.Top, r.Right, r.Bottom, 1));
  // The pen is saved and restored around the temporary dotted xor pen.
  TPen saved;
  saved.Assign(FPen.get());
  FPen->SetStyle(psDot);
  FPen->SetColor(clWhite);
  FPen->SetWidth(1);
  FPen->SetMode(pmXor);
  // On a painter xor is forced; on the overlay pmXor already marks the shape inverted. Either way
  // the same focus rectangle drawn twice disappears.
  Emit(this, FHandle, path, true, false, FHandle->OverlayWindow == nullptr);
  FPen->Assign(&saved);
  Changed();
}

namespace {
QString ExpandTabs(const QString& s) {
  QString r;
  for (QChar c : s) {
    if (c == '\t') {
      // Tab stops every 8 columns, counted in the expanded output: "ab\tc" becomes "ab", six
      // spaces, "c".
      int n = 8 - (r.size() % 8);
      r += QString(n, ' ');
    } else {
      r += c;
    }
  }
  return r;
}

// "&File" -> "File" with the position of the underlined character.
QString StripPrefix(const QString& s, int& underline) {
  QString r;
  underline = -1;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      // "&&" gives a literal "&"; the first single "&" marks the next character and later ones are
      // dropped. "&File" becomes "File" with underline 0.
      if (i + 1 < s.size() && s[i + 1] == '&') {
        r += '&';
        ++i;
        continue;
      }
      if (underline < 0) underline = static_cast<int>(r.size());
      continue;
    }
    r += s[i];
  }
  return r;
}
}  // namespace

// In a mirrored context text is flipped back about the box's centre so glyphs read left to right:
// translating by left+right and scaling by -1 maps x to left+right-x.
void DrawTextUnmirrored(TDeviceContext* dc, QPainter* p, const QRectF& box,
                        const std::function<void()>& fn) {
  if (!dc->Mirrored) {
    fn();
    return;
  }
  p->save();
  p->translate(box.left() + box.right(), 0);
  p->scale(-1, 1);
  fn();
  p->restore();
}

void TCanvas::TextOut(Integer x, Integer y, const String& text) {
  RequiredState();
  Changing();
  QFont f = ToQFont(FFont.get());
  QFontMetrics fm(f);
  QString s = QString::fromStdString(text);
  if (FHandle->OverlayWindow) {
    // Text on the overlay: the glyph outlines filled in the font's colour.
    QPainterPath path;
    // addText takes a baseline, so the ascent is added to y, which is the top of the text.
    path.addText(QPointF(x, y + fm.ascent()), f, s);
    TBrush keep;
    // The brush is made solid in the font colour to fill the glyphs, then restored.
    keep.Assign(FBrush.get());
    FBrush->SetStyle(bsSolid);
    FBrush->SetColor(FFont->GetColor());
    Emit(this, FHandle, path, false, true);
    FBrush->Assign(&keep);
  } else if (QPainter* p = FHandle->P()) {
    // A non-clear brush paints the text background first.
    if (FBrush->GetStyle() != bsClear)
      p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(FBrush->GetColor()));
    p->setFont(f);
    p->setPen(ToQColor(FFont->GetColor()));
    DrawTextUnmirrored(FHandle, p, QRectF(x, y, fm.horizontalAdvance(s), fm.height()),
                       [&] { p->drawText(QPoint(x, y + fm.ascent()), s); });
  }
  // The pen position moves to the end of the text on every path, painter or not.
  FPenPos = {x + QFontMetrics(f).horizontalAdvance(s), y};
  Changed();
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const String& text) {
  RequiredState();
  Changing();
  if (QPainter* p = FHandle->P()) {
    p->save();
    // IntersectClip keeps any clip already set; save and restore undo it afterwards.
    p->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::IntersectClip);
    if (FBrush->GetStyle() != bsClear)
      p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(FBrush->GetColor()));
    QFont f = ToQFont(FFont.get());
    p->setFont(f);
    p->setPen(ToQColor(FFont->GetColor()));
    QFontMetrics fm(f);
    QString s = QString::fromStdString(text);
    DrawTextUnmirrored(FHandle, p, QRectF(x, y, fm.horizontalAdvance(s), fm.height()),
                       [&] { p->drawText(QPoint(x, y + fm.ascent()), s); });
    p->restore();
  }
  Changed();
}

Integer TCanvas::DrawText(const String& text, TRect& r, Cardinal flags) {
  QFont f = ToQFont(FFont.get());
  QFontMetrics fm(f);
  QString s = QString::fromStdString(text);
  if (flags & DT_EXPANDTABS) s = ExpandTabs(s);
  int underline = -1;
  if (!(flags & DT_NOPREFIX)) s = StripPrefix(s, underline);
  int qflags = 0;
  // DT_CENTER wins over DT_RIGHT.
  qflags |= (flags & DT_CENTER) ? Qt::AlignHCenter
                                : ((flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
  // Vertical alignment is honoured only for single lines; multi-line text always starts at the
  // top.
  if (flags & DT_SINGLELINE) {
    qflags |= (flags & DT_VCENTER) ? Qt::AlignVCenter
                                   : ((flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    qflags |= Qt::TextSingleLine;
  } else {
    qflags |= Qt::AlignTop;
  }
  if (flags & DT_WORDBREAK) qflags |= Qt::TextWordWrap;
  QRect qr(r.Left, r.Top, r.Width(), r.Height());
  if ((flags & DT_CALCRECT) && !(flags & DT_WORDBREAK)) {
    // Lines unbroken: as wide as the widest line's extent (what TextExtent
    // gives), a line height each.
    const QStringList lines = s.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    r.Right = r.Left + width;
    // "ab\ncd" measures two line heights, but one with DT_SINGLELINE.
    r.Bottom = r.Top + fm.height() * static_cast<int>((flags & DT_SINGLELINE) ? 1 : lines.size());
    return r.Height();
  }
  if (flags & DT_CALCRECT) {
    // Wrapped text is measured at r's width (at least 1) with open height; alignment bits are
    // removed so the box starts at r's corner.
    QRect b = fm.boundingRect(
        QRect(r.Left, r.Top, (flags & DT_WORDBREAK) ? std::max(1, r.Width()) : 100000, 100000),
        qflags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), s);
    // Empty text still measures one line high.
    if (s.isEmpty()) b.setHeight(fm.height());
    r.Right = r.Left + b.width();
    r.Bottom = r.Top + b.height();
    return b.height();
  }
  RequiredState();
  Changing();
  if (QPainter* p = FHandle->P()) {
    p->save();
    // DT_NOCLIP lets text spill outside r.
    if (!(flags & DT_NOCLIP)) p->setClipRect(qr, Qt::IntersectClip);
    p->setFont(f);
    p->setPen(ToQColor(FFont->GetColor()));
    // Elided before drawing, so the underline position refers to the elided text.
    if (flags & DT_END_ELLIPSIS) s = fm.elidedText(s, Qt::ElideRight, qr.width());
    if (underline >= 0 && (flags & DT_SINGLELINE)) {
      QString html = s;
      // Draws the accelerator underlined by painting the line under it.
      QRect bounds = fm.boundingRect(qr, qflags, s);
      DrawTextUnmirrored(FHandle, p, bounds, [&] {
        p->drawText(bounds, qflags, s);
        // The underline starts at the advance of the text before the accelerator and lies one
        // pixel below the baseline.
        int x0 = bounds.left() + fm.horizontalAdvance(s.left(underline));
        int w = fm.horizontalAdvance(s.mid(underline, 1));
        int yy = bounds.top() + fm.ascent() + 1;
        p->drawLine(x0, yy, x0 + w - 1, yy);
      });
    } else if (FHandle->Mirrored) {
      QRect bounds = fm.boundingRect(qr, qflags, s);
      DrawTextUnmirrored(FHandle, p, bounds, [&] { p->drawText(bounds, qflags, s); });
    } else {
      p->drawText(qr, qflags, s);
    }
    p->restore();
  }
  Changed();
  // The result is the laid-out height of the drawn text for the given flags.
  return fm.boundingRect(qr, qflags, s).height();
}

TSize TCanvas::TextExtent(const String& text) {
  QFontMetrics fm(ToQFont(FFont.get()));
  QString s = QString::fromStdString(text);
  return {fm.horizontalAdvance(s), fm.height()};
}

void TCanvas::Draw(Integer x, Integer y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  RequiredState();
  Changing();
  // Drawn at the graphic's own size.
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  RequiredState();
  Changing();
  graphic->Draw(this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  RequiredState();
  // Creates the source's context if needed, which may throw.
  HDC sdc = source->Handle();
  QImage img;
  if (sdc->Image) {
    // Image sources are read directly, offset by their origin.
    sdc->Suspend();
    img = sdc->Image->copy(
        QRect(src.Left + sdc->Origin.x(), src.Top + sdc->Origin.y(), src.Width(), src.Height()));
  } else if (sdc->PaintWidget) {
    img = sdc->PaintWidget
              ->grab(QRect(src.Left + sdc->Origin.x(), src.Top + sdc->Origin.y(), src.Width(),
                           src.Height()))
              .toImage();
  } else if (sdc->OverlayWindow && sdc->OverlayWindow->Widget) {
    // Overlay contexts use client coordinates, so the non-client insets are added to reach the
    // widget's pixels.
    TRect ins = ws::Insets(sdc->OverlayWindow);
    img = sdc->OverlayWindow->Widget
              ->grab(QRect(src.Left + ins.Left, src.Top + ins.Top, src.Width(), src.Height()))
              .toImage();
  }
  // With nothing readable, the canvas is left unchanged and sends no notifications.
  if (img.isNull()) return;
  Changing();
  if (QPainter* p = FHandle->P()) {
    if (FCopyMode == cmSrcInvert)
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (FCopyMode == cmSrcAnd)
      p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (FCopyMode == cmSrcPaint)
      p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    else if (FCopyMode == cmNotSrcCopy)
      p->setCompositionMode(QPainter::RasterOp_NotSource);
    else
      p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), img);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  Changed();
}

TColor TCanvas::GetPixel(Integer x, Integer y) {
  RequiredState();
  if (FHandle->Image) {
    FHandle->Suspend();
    QPoint p = QPoint(x, y) + FHandle->Origin;
    // A point outside the image gives clNone, as does any context without an image.
    if (!FHandle->Image->valid(p)) return clNone;
    return FromQColor(FHandle->Image->pixelColor(p));
  }
  return clNone;
}

void TCanvas::SetPixel(Integer x, Integer y, TColor color) {
  RequiredState();
  Changing();
  if (FHandle->Image) {
    FHandle->Suspend();
    QPoint p = QPoint(x, y) + FHandle->Origin;
    if (FHandle->Image->valid(p)) FHandle->Image->setPixelColor(p, ToQColor(color));
  } else if (QPainter* p = FHandle->P()) {
    // Without an image, the pixel is filled through the painter.
    p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  }
  Changed();
}

// ---- Edges
// ---------------------------------------------------------------------------------------------------
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, Integer width) {
  // Each pass draws one ring and shrinks r by one on every side, so r ends inside the frame: width
  // 2 on (0,0,10,10) leaves (2,2,8,8).
  for (Integer i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(bottomColor);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    // Ends at Left-1 because LineTo leaves out its end point, so the bottom-left corner pixel is
    // drawn.
    canvas->LineTo(r.Left - 1, r.Bottom - 1);
    r.Left++;
    r.Top++;
    r.Right--;
    r.Bottom--;
  }
}

void DrawEdge(TCanvas* canvas, TRect& r, Cardinal edge, Cardinal flags) {
  TRect work = r;
  // Each call draws one ring on the sides named in flags and shrinks work on those sides; the
  // lines run one past the corners because LineTo leaves out its end point.
  auto line = [&](TColor tl, TColor br) {
    canvas->Pen()->SetColor(tl);
    if (flags & BF_LEFT) {
      canvas->MoveTo(work.Left, work.Bottom - 1);
      canvas->LineTo(work.Left, work.Top - 1);
    }
    if (flags & BF_TOP) {
      canvas->MoveTo(work.Left, work.Top);
      canvas->LineTo(work.Right, work.Top);
    }
    canvas->Pen()->SetColor(br);
    if (flags & BF_RIGHT) {
      canvas->MoveTo(work.Right - 1, work.Top);
      canvas->LineTo(work.Right - 1, work.Bottom);
    }
    if (flags & BF_BOTTOM) {
      canvas->MoveTo(work.Left, work.Bottom - 1);
      canvas->LineTo(work.Right, work.Bottom - 1);
    }
    if (flags & BF_LEFT) work.Left++;
    if (flags & BF_TOP) work.Top++;
    if (flags & BF_RIGHT) work.Right--;
    if (flags & BF_BOTTOM) work.Bottom--;
  };
  TPen saved;
  saved.Assign(canvas->Pen());
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetMode(pmCopy);
  // A flat border draws one shadow ring for either outer edge and ignores inner edges.
  if (flags & BF_FLAT) {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) line(clBtnShadow, clBtnShadow);
  } else {
    // The outer ring comes first and the inner ring inside it; raised wins over sunken when both
    // bits are set.
    if (edge & BDR_RAISEDOUTER)
      line(cl3DLight, cl3DDkShadow);
    else if (edge & BDR_SUNKENOUTER)
      line(clBtnShadow, clBtnHighlight);
    if (edge & BDR_RAISEDINNER)
      line(clBtnHighlight, clBtnShadow);
    else if (edge & BDR_SUNKENINNER)
      line(cl3DDkShadow, cl3DLight);
  }
  canvas->Pen()->Assign(&saved);
  // Only BF_ADJUST hands the shrunk rectangle back.
  if (flags & BF_ADJUST) r = work;
}

// ---- TBitmap
// --------------------------------------------------------------------------------------------------
TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer width, Integer height) {
  SetSize(width, height);
}

TBitmap::~TBitmap() {
  // The canvas goes first, while the image its context points into still exists.
  FCanvas.reset();
}

// Called before pixels are read or replaced.
void TBitmap::Dormant() {
  if (FCanvas) FCanvas->Suspend();
}

void TBitmap::Assign(TPersistent* source) {
  // nullptr empties the bitmap.
  if (!source) {
    Dormant();
    FImage.reset();
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    // Assigning to itself would free the image it copies from.
    if (b == this) return;
    b->Dormant();
    Dormant();
    // The canvas context points into FImage, so it is dropped before FImage is replaced.
    if (FCanvas) FCanvas->Free();
    FImage.reset();
    if (b->FImage) FImage = std::make_unique<TImageData>(*b->FImage);
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    FPixelFormat = b->FPixelFormat;
    // The same pixels: the source's loaded bytes still describe them.
    FData = b->FData;
    // The base Changed, not TBitmap::Changed, so the copied FData survives.
    TGraphic::Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    // Other graphics are drawn onto a bitmap of their size; Changed then clears FData because the
    // pixels were drawn.
    SetSize(g->Width(), g->Height());
    Canvas()->Draw(0, 0, g);
    Dormant();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

bool TBitmap::Empty() const {
  return !FImage || FImage->Image.isNull();
}
Integer TBitmap::Width() const {
  return FImage ? FImage->Image.width() : 0;
}
Integer TBitmap::Height() const {
  return FImage ? FImage->Image.height() : 0;
}
void TBitmap::SetWidth(Integer v) {
  SetSize(v, Height());
}
void TBitmap::SetHeight(Integer v) {
  SetSize(Width(), v);
}

// New pixels are white; existing ones are kept.
void TBitmap::SetSize(Integer w, Integer h) {
  // Unchanged size keeps the canvas and the loaded bytes.
  if (w == Width() && h == Height()) return;
  Dormant();
  if (FCanvas) FCanvas->Free();
  if (!FImage) FImage = std::make_unique<TImageData>();
  // A size of zero or less gives a null image.
  if (w <= 0 || h <= 0) {
    FImage->Image = QImage();
  } else {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    if (!FImage->Image.isNull()) {
      QPainter p(&img);
      // Source mode copies old pixels with their alpha at the top-left. Going from 10x10 to 20x5
      // keeps the top 5 rows, and columns 10 to 19 stay white.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, FImage->Image);
    }
    FImage->Image = img;
  }
  Changed();
}

void TBitmap::Changed() {
  // Any pixel change makes the loaded bytes stale.
  FData.clear();
  TGraphic::Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == FPixelFormat) return;
  FPixelFormat = v;
  // Only the saved form changes: FData is cleared so the next save re-encodes, and no change is
  // signalled.
  FData.clear();
}

// Whoever takes the canvas may draw on it, also through its handle.
TCanvas* TBitmap::Canvas() {
  // Cleared now because the caller may draw through the canvas without any further call on the
  // bitmap.
  FData.clear();
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

TColor TBitmap::TransparentColor() const {
  // A fixed mode with a set colour wins; otherwise the bottom-left pixel is the key, pixel (0,15)
  // for a 16x16 bitmap.
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  const_cast<TBitmap*>(this)->Dormant();
  return FromQColor(FImage->Image.pixelColor(0, Height() - 1));
}

// How the bitmap is drawn, not its pixels: the loaded bytes stay.
void TBitmap::SetTransparentColor(TColor v) {
  FTransparentColor = v;
  FTransparentMode = v == clDefault ? tmAuto : tmFixed;
  TGraphic::Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  FTransparentMode = v;
  if (v == tmAuto) FTransparentColor = clDefault;
  TGraphic::Changed();
}

void TBitmap::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  TGraphic::Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end of the stream.
  Int64 n = stream.Size() - stream.Position();
  QByteArray bytes(static_cast<int>(n), '\0');
  if (n) stream.ReadBuffer(bytes.data(), n);
  QImage img;
  // Throws before touching the current image, so a stream that fails to decode leaves the bitmap
  // as it was.
  if (!img.loadFromData(bytes)) throw EInvalidGraphic("Bitmap image is not valid");
  Dormant();
  if (FCanvas) FCanvas->Free();
  if (!FImage) FImage = std::make_unique<TImageData>();
  FImage->Image = img.convertToFormat(QImage::Format_ARGB32);
  // Raw bytes are kept so SaveToStream writes them back unchanged until the pixels change.
  FData.assign(reinterpret_cast<const Byte*>(bytes.constData()),
               reinterpret_cast<const Byte*>(bytes.constData()) + n);
  TGraphic::Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  // An unchanged loaded bitmap is written byte for byte in whatever format it was loaded from.
  if (!FData.empty()) {
    stream.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
    return;
  }
  Dormant();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  if (!Empty()) {
    bool alpha = FImage->Image.hasAlphaChannel() && !FImage->Image.allGray() && false;
    (void)alpha;
    // Otherwise it is re-encoded as a 24-bit BMP, which drops alpha; an empty bitmap writes
    // nothing.
    FImage->Image.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP");
  }
  if (!bytes.isEmpty()) stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TBitmap::LoadFromResourceName(const String& name) {
  TResourceStream s(name, RT_BITMAP);
  LoadFromStream(s);
}

// The form file's bitmap data: a 4-byte size, then a bitmap file.
void TBitmap::ReadData(TStream& stream) {
  Integer size = 0;
  stream.ReadBuffer(&size, 4);
  TMemoryStream ms;
  // Exactly size bytes are copied, leaving the outer stream after the bitmap data; a size of zero
  // or less empties the bitmap.
  if (size > 0) ms.CopyFrom(stream, size);
  ms.SetPosition(0);
  if (size > 0)
    LoadFromStream(ms);
  else
    Assign(nullptr);
}

void TBitmap::WriteData(TStream& stream) {
  TMemoryStream ms;
  SaveToStream(ms);
  // An empty bitmap writes size 0, which ReadData reads back as empty.
  Integer size = static_cast<Integer>(ms.Size());
  stream.WriteBuffer(&size, 4);
  if (size) stream.WriteBuffer(ms.Memory(), size);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  Dormant();
  HDC dc = canvas->Handle();
  QImage img = FImage->Image;
  // Every pixel whose RGB matches the key becomes fully transparent; the pixel's alpha is ignored
  // in the comparison.
  if (FTransparent) {
    QColor key = ToQColor(TransparentColor());
    QImage masked = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < masked.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (key.rgb() & 0xFFFFFF)) line[x] = 0;
    }
    img = masked;
  }
  // On the overlay the image is recorded as a rectangle textured with the image scaled to rect,
  // the brush moved so the texture starts at rect's corner.
  if (dc->OverlayWindow) {
    TOverlayShape s;
    s.Path.addRect(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()).translated(dc->Origin));
    s.Brush = QBrush(img.scaled(rect.Width(), rect.Height()));
    s.Brush.setTransform(
        QTransform::fromTranslate(rect.Left + dc->Origin.x(), rect.Top + dc->Origin.y()));
    s.Pen = QPen(Qt::NoPen);
    if (dc->OverlayWindow->Overlay) dc->OverlayWindow->Overlay->Toggle(s);
    return;
  }
  if (QPainter* p = dc->P()) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), img);
  }
}

const TImageData* TBitmap::ImageData() const {
  // Points into the bitmap and stays valid until the image is replaced.
  const_cast<TBitmap*>(this)->Dormant();
  return Empty() ? nullptr : FImage.get();
}

TImageData* TBitmap::MutableImageData() {
  // The caller may change pixels directly, so the loaded bytes are dropped.
  Dormant();
  FData.clear();
  if (!FImage) FImage = std::make_unique<TImageData>();
  return FImage.get();
}

TColor TBitmap::Pixel(Integer x, Integer y) const {
  if (Empty()) return clNone;
  const_cast<TBitmap*>(this)->Dormant();
  // Coordinates outside the image give clNone.
  if (!FImage->Image.valid(x, y)) return clNone;
  return FromQColor(FImage->Image.pixelColor(x, y));
}

Byte TBitmap::PixelAlpha(Integer x, Integer y) const {
  if (Empty()) return 0;
  const_cast<TBitmap*>(this)->Dormant();
  if (!FImage->Image.valid(x, y)) return 0;
  return static_cast<Byte>(qAlpha(FImage->Image.pixel(x, y)));
}

void TBitmap::MaskColor(TColor color) {
  if (Empty()) return;
  Dormant();
  // Pixels whose RGB matches become 0, fully transparent.
  QRgb key = ToQColor(color).rgb() & 0xFFFFFF;
  QImage& img = FImage->Image;
  if (img.format() != QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  Changed();
}

void TBitmap::ApplyMask(TBitmap* mask) {
  if (Empty() || !mask || mask->Empty()) return;
  Dormant();
  mask->Dormant();
  QImage& img = FImage->Image;
  if (img.format() != QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32);
  const QImage& m = mask->FImage->Image;
  // Only the overlap of both images is processed; any mask pixel whose RGB is not black makes the
  // matching pixel transparent.
  for (int y = 0; y < img.height() && y < m.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width() && x < m.width(); ++x)
      if ((m.pixel(x, y) & 0xFFFFFF) != 0) line[x] = 0;
  }
  Changed();
}

std::unique_ptr<TBitmap> TBitmap::CopyPart(const TRect& r) const {
  auto b = std::make_unique<TBitmap>();
  if (Empty()) return b;
  const_cast<TBitmap*>(this)->Dormant();
  b->FImage = std::make_unique<TImageData>();
  b->FImage->Image = FImage->Image.copy(QRect(r.Left, r.Top, r.Width(), r.Height()))
                         .convertToFormat(QImage::Format_ARGB32);
  return b;
}

void TBitmap::DrawDisabled(TCanvas* canvas, Integer x, Integer y) const {
  if (Empty()) return;
  const_cast<TBitmap*>(this)->Dormant();
  HDC dc = canvas->Handle();
  // Without a painter nothing is drawn.
  QPainter* p = dc->P();
  if (!p) return;
  // The embossed look: a highlight copy offset by one, the shadow on top.
  QImage src = FImage->Image.convertToFormat(QImage::Format_ARGB32);
  auto tinted = [&](QColor c) {
    QImage t = src;
    for (int yy = 0; yy < t.height(); ++yy) {
      auto* line = reinterpret_cast<QRgb*>(t.scanLine(yy));
      for (int xx = 0; xx < t.width(); ++xx) {
        int a = qAlpha(line[xx]);
        int lum = qGray(line[xx]);
        line[xx] = (a > 0 && lum < 192) ? qRgba(c.red(), c.green(), c.blue(), a) : 0;
      }
    }
    return t;
  };
  // Highlight first, offset by (1,1), then the shadow at (x,y) on top of it.
  p->drawImage(x + 1, y + 1, tinted(ToQColor(clBtnHighlight)));
  p->drawImage(x, y, tinted(ToQColor(clBtnShadow)));
}

// ---- TIcon
// --------------------------------------------------------------------------------------------------------
TIcon::TIcon() = default;
TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* source) {
  if (!source) {
    FImage.reset();
    FData.clear();
    Changed();
    return;
  }
  if (auto* i = dynamic_cast<TIcon*>(source)) {
    FImage.reset();
    if (i->FImage) FImage = std::make_unique<TImageData>(*i->FImage);
    // Icons copy the loaded bytes too, so a save writes the source's original data.
    FData = i->FData;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    // Any graphic exposing pixels is copied as pixels; with FData cleared, a later save re-encodes
    // them.
    if (const TImageData* d = g->ImageData()) {
      FImage = std::make_unique<TImageData>(*d);
      FData.clear();
      Changed();
      return;
    }
  }
  TGraphic::Assign(source);
}

bool TIcon::Empty() const {
  return !FImage || FImage->Image.isNull();
}
Integer TIcon::Width() const {
  return FImage ? FImage->Image.width() : 0;
}
Integer TIcon::Height() const {
  return FImage ? FImage->Image.height() : 0;
}

void TIcon::LoadFromStream(TStream& stream) {
  Int64 n = stream.Size() - stream.Position();
  // The bytes are kept even when they fail to decode; the image is then cleared, but SaveToStream
  // still writes the bytes.
  FData.resize(static_cast<std::size_t>(n));
  if (n) stream.ReadBuffer(FData.data(), n);
  QImage img;
  QByteArray bytes(reinterpret_cast<const char*>(FData.data()), static_cast<int>(FData.size()));
  // ICO is tried first, then Qt guesses the format.
  if (!img.loadFromData(bytes, "ICO") && !img.loadFromData(bytes)) {
    FImage.reset();
    Changed();
    return;
  }
  FImage = std::make_unique<TImageData>();
  FImage->Image = img.convertToFormat(QImage::Format_ARGB32);
  Changed();
}

void TIcon::SaveToStream(TStream& stream) {
  if (!FData.empty()) {
    stream.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
    return;
  }
  if (Empty()) return;
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  // Falls back to PNG when the image cannot be written as ICO.
  if (!FImage->Image.save(&buf, "ICO")) FImage->Image.save(&buf, "PNG");
  stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  HDC dc = canvas->Handle();
  // Drawn only when the context has a painter, scaled to rect.
  if (QPainter* p = dc->P())
    p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), FImage->Image);
}

const TImageData* TIcon::ImageData() const {
  return Empty() ? nullptr : FImage.get();
}
