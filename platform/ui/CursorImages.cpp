/*
 * Draws the standard cursor pictures with plain canvas calls inside a 32-pixel box.
 * DrawCursorImage copies the canvas's pen and brush first. It then builds a TCursorPainter, which
 * sets a thin black pen and a solid white brush and shifts every coordinate by the box origin. For
 * each cursor it combines the shape helpers below with direct painter calls, and then puts the
 * saved pen and brush back. Shapes drawn later paint over earlier ones, so the order of calls
 * within a case decides what lies on top.
 */
#include "platform/ui/CursorImages.h"

#include <vector>

namespace {

// Both size functions report this value. Every picture is laid out in coordinates that stay below
// it.
constexpr Integer CursorSize = 32;

// Draws shapes in cursor coordinates (0 .. 31) shifted to the box origin.
class TCursorPainter {
 public:
  // The pen and brush are overwritten here, which is why DrawCursorImage copies them before
  // building the painter. pmCopy keeps a raster mode left on the canvas from changing the black
  // and white pixels.
  TCursorPainter(TCanvas* canvas, Integer x, Integer y) : FCanvas(canvas), FX(x), FY(y) {
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Pen()->SetMode(pmCopy);
    FCanvas->Pen()->SetColor(clBlack);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(clWhite);
  }

  // A white shape with a black outline.
  void Shape(std::vector<TPoint> points) {
    // The points arrive by value, so shifting them never changes the caller's list. The polygon is
    // filled with the current brush and outlined with the pen.
    for (TPoint& p : points) p = Point(p.X + FX, p.Y + FY);
    FCanvas->Polygon(points);
  }
  void Line(Integer x1, Integer y1, Integer x2, Integer y2) {
    FCanvas->MoveTo(FX + x1, FY + y1);
    FCanvas->LineTo(FX + x2, FY + y2);
  }
  // A black line three pixels wide with a white rim, as cursor lines are.
  void ThickLine(Integer x1, Integer y1, Integer x2, Integer y2) {
    // The width is set back to 1 afterwards so that outlines drawn later stay thin.
    FCanvas->Pen()->SetWidth(3);
    Line(x1, y1, x2, y2);
    FCanvas->Pen()->SetWidth(1);
  }
  void Box(Integer x1, Integer y1, Integer x2, Integer y2) {
    FCanvas->Rectangle(FX + x1, FY + y1, FX + x2, FY + y2);
  }
  void Circle(Integer x1, Integer y1, Integer x2, Integer y2) {
    FCanvas->Ellipse(FX + x1, FY + y1, FX + x2, FY + y2);
  }
  // Nothing in the painter resets the brush, so every shape after this call is filled with the new
  // colour.
  void Filled(TColor color) { FCanvas->Brush()->SetColor(color); }

 private:
  TCanvas* FCanvas;
  Integer FX, FY;
};

void Arrow(TCursorPainter& p) {
  p.Shape({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
}

// A double-headed arrow between two points on a line that is horizontal,
// vertical or diagonal.
void DoubleArrow(TCursorPainter& p, TPoint a, TPoint b) {
  // dx and dy are the sign of each step along the line. For example, a = (2,22) and b = (22,2)
  // give dx = 1 and dy = -1.
  Integer dx = b.X > a.X ? 1 : (b.X < a.X ? -1 : 0);
  Integer dy = b.Y > a.Y ? 1 : (b.Y < a.Y ? -1 : 0);
  // The shaft stops 3 pixels short of each tip so its thick end stays under the heads. For (1,12)
  // to (23,12), it runs from x = 4 to x = 20.
  p.ThickLine(a.X + 3 * dx, a.Y + 3 * dy, b.X - 3 * dx, b.Y - 3 * dy);
  auto head = [&](TPoint tip, Integer sx, Integer sy) {
    // Two corners five pixels back along the line, five pixels to each side.
    TPoint back{tip.X - 5 * sx, tip.Y - 5 * sy};
    // side is the direction turned a quarter. For tip (23,12) with sx = 1 and sy = 0, back is
    // (18,12) and the corners are (18,17) and (18,7).
    TPoint side{-sy * 5, sx * 5};
    if (sx != 0 && sy != 0) {  // diagonal: the corners lie on the two axes
      // For tip (22,2) with sx = 1 and sy = -1, the corners are (15,2) and (22,9).
      p.Shape({tip, {tip.X - 7 * sx, tip.Y}, {tip.X, tip.Y - 7 * sy}});
      return;
    }
    p.Shape({tip, {back.X + side.X, back.Y + side.Y}, {back.X - side.X, back.Y - side.Y}});
  };
  head(b, dx, dy);
  // The same direction, reversed, makes the second head at a point away from b.
  head(a, -dx, -dy);
}

// Two caps 2 pixels tall, plus a six-corner polygon that narrows to the middle. With (4,1,15,22),
// the caps cover y 1–3 and 21–23, and the waist meets at (11,12) and (10,12).
void HourGlass(TCursorPainter& p, Integer x, Integer y, Integer w, Integer h) {
  p.Box(x, y, x + w, y + 2);
  p.Box(x, y + h - 2, x + w, y + h);
  p.Shape({{x + 1, y + 2},
           {x + w - 2, y + 2},
           {x + w / 2, y + h / 2},
           {x + w - 2, y + h - 3},
           {x + 1, y + h - 3},
           {x + w / 2 - 1, y + h / 2}});
}

// An 11 by 9 box with two short lines, 2 pixels apart, standing for text.
void Document(TCursorPainter& p, Integer x, Integer y) {
  p.Box(x, y, x + 11, y + 9);
  p.Line(x + 2, y + 3, x + 9, y + 3);
  p.Line(x + 2, y + 5, x + 9, y + 5);
}

// The inner circle is filled white over the outer one, which leaves a ring 3 pixels wide. The bar
// then runs from lower left to upper right.
void NoSign(TCursorPainter& p, Integer x, Integer y, Integer size) {
  p.Circle(x, y, x + size, y + size);
  p.Circle(x + 3, y + 3, x + size - 3, y + size - 3);
  p.ThickLine(x + 3, y + size - 4, x + size - 4, y + 3);
}

// The curve is made of joined thick strokes, with a small box below it as the dot.
void Question(TCursorPainter& p, Integer x, Integer y) {
  p.ThickLine(x, y + 2, x + 2, y);
  p.ThickLine(x + 2, y, x + 6, y);
  p.ThickLine(x + 6, y, x + 8, y + 2);
  p.ThickLine(x + 8, y + 2, x + 8, y + 4);
  p.ThickLine(x + 8, y + 4, x + 4, y + 7);
  p.ThickLine(x + 4, y + 7, x + 4, y + 9);
  p.Box(x + 3, y + 11, x + 6, y + 14);
}

}  // namespace

Integer GetSystemMetricsCursorWidth() {
  return CursorSize;
}
Integer GetSystemMetricsCursorHeight() {
  return CursorSize;
}

// The copies must be taken before the painter's constructor changes the pen and brush.
void DrawCursorImage(TCanvas* canvas, Integer x, Integer y, TCursor cursor) {
  TPen pen;
  TBrush brush;
  pen.Assign(canvas->Pen());
  brush.Assign(canvas->Brush());
  TCursorPainter p(canvas, x, y);
  switch (cursor) {
    case crDefault:
    case crArrow:
      Arrow(p);
      break;
    case crCross:
      p.ThickLine(12, 1, 12, 23);
      p.ThickLine(1, 12, 23, 12);
      break;
    case crIBeam:
      p.ThickLine(10, 3, 10, 21);
      p.ThickLine(6, 2, 14, 2);
      p.ThickLine(6, 22, 14, 22);
      break;
    case crSizeNESW:
      DoubleArrow(p, Point(2, 22), Point(22, 2));
      break;
    case crSizeNS:
      DoubleArrow(p, Point(12, 1), Point(12, 23));
      break;
    case crSizeNWSE:
      DoubleArrow(p, Point(2, 2), Point(22, 22));
      break;
    case crSizeWE:
      DoubleArrow(p, Point(1, 12), Point(23, 12));
      break;
    case crSizeAll:
      DoubleArrow(p, Point(12, 1), Point(12, 23));
      DoubleArrow(p, Point(1, 12), Point(23, 12));
      break;
    case crUpArrow:
      p.Shape({{10, 0}, {18, 9}, {13, 9}, {13, 23}, {7, 23}, {7, 9}, {2, 9}});
      break;
    case crHourGlass:
      HourGlass(p, 4, 1, 15, 22);
      break;
    case crDrag:
      Arrow(p);
      Document(p, 9, 20);
      break;
    case crMultiDrag:
      Arrow(p);
      // The back document is drawn first, so the second call places the front one over it.
      Document(p, 13, 16);
      Document(p, 9, 20);
      break;
    case crNoDrop:
      Arrow(p);
      // Drawn after the arrow, so the sign covers the arrow where they overlap.
      NoSign(p, 12, 14, 14);
      break;
    case crNo:
      NoSign(p, 2, 2, 21);
      break;
    case crHSplit:
      p.Box(9, 1, 12, 24);
      p.Box(13, 1, 16, 24);
      DoubleArrow(p, Point(1, 12), Point(24, 12));
      break;
    case crVSplit:
      p.Box(1, 9, 24, 12);
      p.Box(1, 13, 24, 16);
      DoubleArrow(p, Point(12, 1), Point(12, 24));
      break;
    case crSQLWait:
      HourGlass(p, 4, 1, 15, 22);
      // The brush stays black only for the circle that follows, which is the last shape in this
      // case.
      p.Filled(clBlack);
      p.Circle(9, 9, 14, 13);
      break;
    case crAppStart:
      Arrow(p);
      HourGlass(p, 13, 12, 10, 14);
      break;
    case crHelp:
      Arrow(p);
      Question(p, 14, 8);
      break;
    case crHandPoint:
      p.Shape({{6, 0},
               {9, 0},
               {9, 8},
               {17, 9},
               {19, 11},
               {19, 19},
               {16, 24},
               {7, 24},
               {2, 17},
               {0, 12},
               {2, 11},
               {6, 14}});
      p.Line(12, 9, 12, 14);
      p.Line(15, 10, 15, 14);
      break;
    default:
      break;
  }
  // This runs for every cursor, including the default case that draws nothing.
  canvas->SetPen(&pen);
  canvas->SetBrush(&brush);
}
