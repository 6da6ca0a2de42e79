// Colours, fonts, pens, brushes, the canvas and the graphic classes
// (bitmaps, icons, pictures with their registry of file formats).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"
#include "platform/ui/UITypes.h"

class TStream;
KORVEX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

// ---- Colours ------------------------------------------------------------------------
// $00BBGGRR for plain colours; system colours have the high byte $FF and the
// palette index in the low byte; clNone and clDefault are special values.
using TColor = Integer;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
enum : TColor {
  clScrollBar = clSystemColor | 0,
  clBackground = clSystemColor | 1,
  clActiveCaption = clSystemColor | 2,
  clInactiveCaption = clSystemColor | 3,
  clMenu = clSystemColor | 4,
  clWindow = clSystemColor | 5,
  clWindowFrame = clSystemColor | 6,
  clMenuText = clSystemColor | 7,
  clWindowText = clSystemColor | 8,
  clCaptionText = clSystemColor | 9,
  clActiveBorder = clSystemColor | 10,
  clInactiveBorder = clSystemColor | 11,
  clAppWorkSpace = clSystemColor | 12,
  clHighlight = clSystemColor | 13,
  clHighlightText = clSystemColor | 14,
  clBtnFace = clSystemColor | 15,
  clBtnShadow = clSystemColor | 16,
  clGrayText = clSystemColor | 17,
  clBtnText = clSystemColor | 18,
  clInactiveCaptionText = clSystemColor | 19,
  clBtnHighlight = clSystemColor | 20,
  cl3DDkShadow = clSystemColor | 21,
  cl3DLight = clSystemColor | 22,
  clInfoText = clSystemColor | 23,
  clInfoBk = clSystemColor | 24,
  clHotLight = clSystemColor | 26,
  clGradientActiveCaption = clSystemColor | 27,
  clGradientInactiveCaption = clSystemColor | 28,
  clMenuHighlight = clSystemColor | 29,
  clMenuBar = clSystemColor | 30,

  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clLtGray = 0xC0C0C0,
  clDkGray = 0x808080,
  clWhite = 0xFFFFFF,
  clMoneyGreen = 0xC0DCC0,
  clSkyBlue = 0xF0CAA6,
  clCream = 0xF0FBFF,
  clMedGray = 0xA4A0A0,
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
};
PTypeInfo TypeInfo_TColor();

inline TColor RGB(Byte r, Byte g, Byte b) {
  return r | (g << 8) | (b << 16);
}
inline Byte GetRValue(TColor c) {
  return static_cast<Byte>(c & 0xFF);
}
inline Byte GetGValue(TColor c) {
  return static_cast<Byte>((c >> 8) & 0xFF);
}
inline Byte GetBValue(TColor c) {
  return static_cast<Byte>((c >> 16) & 0xFF);
}
// A plain $00BBGGRR colour: system colours through the current palette.
TColor ColorToRGB(TColor color);
// The palette value of a system colour index (0..30).
TColor GetSysColor(int index);
// Replaces the palette's value of one system colour (used to follow the
// widget set's palette).
void SetSysColor(int index, TColor value);

bool ColorToIdent(Int64 color, String& ident);
bool IdentToColor(const String& ident, Int64& color);
// "clRed" or "$00FF8000".
String ColorToString(TColor color);
TColor StringToColor(const String& text);  // EConvertError when unreadable
void GetColorValues(const std::function<void(const String&)>& proc);

// ---- Character sets ------------------------------------------------------------------------
using TFontCharset = Byte;
enum : TFontCharset {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  MAC_CHARSET = 77,
  SHIFTJIS_CHARSET = 128,
  HANGEUL_CHARSET = 129,
  JOHAB_CHARSET = 130,
  GB2312_CHARSET = 134,
  CHINESEBIG5_CHARSET = 136,
  GREEK_CHARSET = 161,
  TURKISH_CHARSET = 162,
  VIETNAMESE_CHARSET = 163,
  HEBREW_CHARSET = 177,
  ARABIC_CHARSET = 178,
  BALTIC_CHARSET = 186,
  RUSSIAN_CHARSET = 204,
  THAI_CHARSET = 222,
  EASTEUROPE_CHARSET = 238,
  OEM_CHARSET = 255,
};
PTypeInfo TypeInfo_TFontCharset();
bool CharsetToIdent(Int64 charset, String& ident);
bool IdentToCharset(const String& ident, Int64& charset);
void GetCharsetValues(const std::function<void(const String&)>& proc);

// Registers the colour, cursor and character-set identifiers as integer
// constants of their types (so form files read and write them by name).
// Idempotent; the UI layer calls it on first use.
void RegisterGraphicsIdents();

// ---- Fonts, pens and brushes ------------------------------------------------------------------
using TFontName = String;
PTypeInfo TypeInfo_TFontName();
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
PTypeInfo TypeInfo_TFontStyle();
PTypeInfo TypeInfo_TFontStyles();
enum TFontPitch { fpDefault, fpVariable, fpFixed };
PTypeInfo TypeInfo_TFontPitch();

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
PTypeInfo TypeInfo_TPenStyle();
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
PTypeInfo TypeInfo_TPenMode();
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
PTypeInfo TypeInfo_TBrushStyle();

class TBitmap;

// Base of fonts, pens and brushes: a change notice for their users.
class TGraphicsObject : public TPersistent {
  DECLARE_CLASS(TGraphicsObject, TPersistent)
 public:
  TNotifyEvent OnChange;
  // Internal listener (the control or canvas that uses this object).
  std::function<void()> OnChangeProc;

 protected:
  void Changed();
};

class TFont : public TGraphicsObject {
  DECLARE_CLASS(TFont, TGraphicsObject)
 public:
  TFont();
  void Assign(TPersistent* source) override;

  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset v);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer v);
  const TFontName& GetName() const { return FName; }
  void SetName(const TFontName& v);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch v);
  Integer GetSize() const;
  void SetSize(Integer v);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles v);
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  bool Equals(const TFont& other) const;

 private:
  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  Integer FHeight = -11;
  TFontName FName = "MS Sans Serif";
  TFontPitch FPitch = fpDefault;
  TFontStyles FStyle;
  Integer FPixelsPerInch = 96;
};

class TPen : public TGraphicsObject {
  DECLARE_CLASS(TPen, TGraphicsObject)
 public:
  void Assign(TPersistent* source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v);
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode v);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle v);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer v);

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  Integer FWidth = 1;
};

class TBrush : public TGraphicsObject {
  DECLARE_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush();
  ~TBrush() override;
  void Assign(TPersistent* source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle v);
  // A pattern bitmap (a copy is kept); nullptr for none.
  TBitmap* GetBitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* v);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  std::unique_ptr<TBitmap> FBitmap;
};

// ---- Canvas
// -------------------------------------------------------------------------------------- Text flags
// for TextRect/DrawText.
enum : Cardinal {
  DT_TOP = 0x0000,
  DT_LEFT = 0x0000,
  DT_CENTER = 0x0001,
  DT_RIGHT = 0x0002,
  DT_VCENTER = 0x0004,
  DT_BOTTOM = 0x0008,
  DT_WORDBREAK = 0x0010,
  DT_SINGLELINE = 0x0020,
  DT_EXPANDTABS = 0x0040,
  DT_NOCLIP = 0x0100,
  DT_CALCRECT = 0x0400,
  DT_NOPREFIX = 0x0800,
  DT_END_ELLIPSIS = 0x8000,
};
// DrawEdge edges and borders.
enum : Cardinal {
  BDR_RAISEDOUTER = 0x01,
  BDR_SUNKENOUTER = 0x02,
  BDR_RAISEDINNER = 0x04,
  BDR_SUNKENINNER = 0x08,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
  BF_LEFT = 0x01,
  BF_TOP = 0x02,
  BF_RIGHT = 0x04,
  BF_BOTTOM = 0x08,
  BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
  BF_FLAT = 0x4000,
  BF_ADJUST = 0x2000,
};
// Copy modes of CopyRect/Draw (raster operations).
using TCopyMode = Cardinal;
enum : TCopyMode {
  cmSrcCopy = 0x00CC0020,
  cmSrcInvert = 0x00660046,
  cmDstInvert = 0x00550009,
  cmSrcAnd = 0x008800C6,
  cmSrcPaint = 0x00EE0086,
  cmBlackness = 0x00000042,
  cmWhiteness = 0x00FF0062,
  cmNotSrcCopy = 0x00330008
};

class TGraphic;

// Draws on a device context: a bitmap, a window while it paints, or a
// window's overlay outside painting (where only inverted drawing lasts).
class TCanvas : public TPersistent {
  DECLARE_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* v) { FPen->Assign(v); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* v) { FBrush->Assign(v); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode v) { FCopyMode = v; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint p) { FPenPos = p; }

  HDC Handle();
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FHandle != nullptr; }
  TRect ClipRect();
  void Lock() {}
  void Unlock() {}

  // Lines and shapes; rectangles exclude their right and bottom edges.
  void MoveTo(Integer x, Integer y);
  void LineTo(Integer x, Integer y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
  void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Arc(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4,
           Integer y4);
  void Pie(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4,
           Integer y4);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);
  // Text.
  void TextOut(Integer x, Integer y, const String& text);
  void TextRect(const TRect& r, Integer x, Integer y, const String& text);
  // Draws text in r with DT_ flags; with DT_CALCRECT only measures (r grows
  // to the text's size). Returns the text height.
  Integer DrawText(const String& text, TRect& r, Cardinal flags);
  TSize TextExtent(const String& text);
  Integer TextWidth(const String& text) { return TextExtent(text).cx; }
  Integer TextHeight(const String& text) { return TextExtent(text).cy; }
  // Pictures.
  void Draw(Integer x, Integer y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);
  TColor GetPixel(Integer x, Integer y);
  void SetPixel(Integer x, Integer y, TColor color);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Called when a drawing needs a handle and none is set.
  virtual void CreateHandle() {}
  void RequiredState();
  virtual void Changing();
  void Changed();

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  HDC FHandle = nullptr;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
};

// A DrawEdge-style raised or sunken frame; with BF_ADJUST r shrinks.
void DrawEdge(TCanvas* canvas, TRect& r, Cardinal edge, Cardinal flags);
// A frame of two colours (top-left and bottom-right), Width pixels thick.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, Integer width);

// ---- Graphics
// --------------------------------------------------------------------------------------
enum TTransparentMode { tmAuto, tmFixed };
PTypeInfo TypeInfo_TTransparentMode();
enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};

// Pixel storage of bitmaps and icons, defined by the widget set.
struct TImageData;

class TGraphic : public TPersistent {
  DECLARE_CLASS(TGraphic, TPersistent)
 public:
  virtual bool Empty() const = 0;
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual void SetWidth(Integer v) = 0;
  virtual void SetHeight(Integer v) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool v);
  bool Modified() const { return FModified; }
  void SetModified(bool v);

  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;

  // Drawing (called by TCanvas::Draw/StretchDraw).
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  // The widget set's pixels, or nullptr for an empty graphic.
  virtual const TImageData* ImageData() const = 0;

  void DefineProperties(TFiler* filer) override;
  TNotifyEvent OnChange;
  std::function<void()> OnChangeProc;

 protected:
  virtual void Changed();
  // The "Data" value of form files (the bitmap's own stream format).
  virtual void ReadData(TStream& stream);
  virtual void WriteData(TStream& stream);
  virtual bool EqualsGraphic(TGraphic* other);
  friend class TPicture;

  bool FTransparent = false;
  bool FModified = false;
};

class TBitmapCanvas;

class TBitmap : public TGraphic {
  DECLARE_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  TBitmap(Integer width, Integer height);
  ~TBitmap() override;
  void Assign(TPersistent* source) override;

  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer v) override;
  void SetHeight(Integer v) override;
  void SetSize(Integer w, Integer h);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat v);
  TCanvas* Canvas();
  // The transparent colour: the bottom-left pixel unless fixed.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor v);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode v);
  void SetTransparent(bool v) override;

  // BMP files in streams (the format of the form file's bitmap data);
  // files: BMP, PNG or anything the image readers know. Until the pixels
  // change, a loaded bitmap writes back the very bytes it was loaded from.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // A bitmap resource registered with RegisterResource (type RT_BITMAP).
  void LoadFromResourceName(const String& name);
  // Copies the pixels of another graphic.
  void Draw(TCanvas* canvas, const TRect& rect) override;
  const TImageData* ImageData() const override;
  TImageData* MutableImageData();
  // Releases the canvas's hold on the pixels (after drawing into them).
  void Dormant();
  // Pixel access without a canvas.
  TColor Pixel(Integer x, Integer y) const;
  // Alpha of a pixel (255 opaque).
  Byte PixelAlpha(Integer x, Integer y) const;
  // Makes every pixel of the colour transparent (alpha 0).
  void MaskColor(TColor color);
  // Makes transparent where the mask is white (non-black).
  void ApplyMask(TBitmap* mask);
  // A new bitmap with the pixels of r.
  std::unique_ptr<TBitmap> CopyPart(const TRect& r) const;
  // Draws a greyed, embossed version (disabled images).
  void DrawDisabled(TCanvas* canvas, Integer x, Integer y) const;

 protected:
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  void Changed() override;

 private:
  friend class TBitmapCanvas;
  std::unique_ptr<TImageData> FImage;
  // The stream bytes the pixels were loaded from; dropped when they change.
  std::vector<Byte> FData;
  std::unique_ptr<TBitmapCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
};

class TIcon : public TGraphic {
  DECLARE_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* source) override;
  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void Draw(TCanvas* canvas, const TRect& rect) override;
  const TImageData* ImageData() const override;
  bool Transparent() const override { return true; }

 private:
  std::unique_ptr<TImageData> FImage;
  // The original file bytes, written back unchanged.
  std::vector<Byte> FData;
};

// Holds one graphic of any registered class.
class TPicture : public TPersistent {
  DECLARE_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* v);  // copies
  // The graphic as a bitmap (replacing another kind with an empty bitmap).
  TBitmap* Bitmap();
  TIcon* Icon();
  Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
  Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);
  void DefineProperties(TFiler* filer) override;

  TNotifyEvent OnChange;
  std::function<void()> OnChangeProc;

  // The registry of graphic file formats: extension (without dot) ->
  // description and class; newer registrations win.
  static void RegisterFileFormat(const String& extension, const String& description,
                                 TClass graphicClass);
  static void UnregisterGraphicClass(TClass graphicClass);
  static TClass FileFormatClass(const String& extension);
  // "All (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp|..." for graphicClass and descendants.
  static String GraphicFilter(TClass graphicClass);
  static String GraphicExtension(TClass graphicClass);

 private:
  void Changed();
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);
  std::unique_ptr<TGraphic> FGraphic;
};

String GraphicFilter(TClass graphicClass);
String GraphicExtension(TClass graphicClass);
