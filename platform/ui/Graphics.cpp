// Colours and their identifiers, fonts, pens, brushes, and the parts of
// graphics and pictures that do not touch pixels (those are in qt/).
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/IntConsts.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

// Registers runtime type information for the colour, charset, font, pen and brush property types,
// and publishes the streamable properties of TFont, TPen and TBrush. Colours and charsets convert
// between numbers, identifiers and text through two lookup tables, and system colours (high byte
// 0xFF) resolve through a 31-entry palette. Fonts, pens, brushes and graphics store plain fields
// and call Changed after a change, which runs OnChangeProc and then OnChange. TPicture owns one
// TGraphic, copies any graphic it is given into a fresh object of the same class, and relays that
// graphic's changes to its own Changed. A registry maps file extensions to graphic classes for
// loading files, building file-dialog filters and reading form data, which is stored as a
// length-prefixed class name followed by the graphic's own data.
DEFINE_TYPEINFO(TypeInfo_TColor,
                MakeOrdinalType(tkInteger, "TColor", otSLong, INT32_MIN, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TFontCharset, MakeOrdinalType(tkInteger, "TFontCharset", otUByte, 0, 255))
DEFINE_TYPEINFO(TypeInfo_TFontName, MakeStringType(tkLString, "TFontName"))
DEFINE_TYPEINFO(TypeInfo_TFontStyle,
                MakeEnumType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}))
DEFINE_TYPEINFO(TypeInfo_TFontStyles, MakeSetType("TFontStyles", TypeInfo_TFontStyle))
DEFINE_TYPEINFO(TypeInfo_TFontPitch,
                MakeEnumType("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}))
DEFINE_TYPEINFO(TypeInfo_TPenStyle,
                MakeEnumType("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot",
                                           "psDashDotDot", "psClear", "psInsideFrame"}))
DEFINE_TYPEINFO(TypeInfo_TPenMode,
                MakeEnumType("TPenMode",
                             {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                              "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                              "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"}))
DEFINE_TYPEINFO(TypeInfo_TBrushStyle,
                MakeEnumType("TBrushStyle",
                             {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                              "bsBDiagonal", "bsCross", "bsDiagCross"}))
DEFINE_TYPEINFO(TypeInfo_TTransparentMode, MakeEnumType("TTransparentMode", {"tmAuto", "tmFixed"}))

IMPLEMENT_CLASS(TGraphicsObject) {}
// Size is marked not stored because it is derived from Height and FPixelsPerInch, so Height alone
// carries the font size in form data.
IMPLEMENT_CLASS(TFont) {
  b.Prop<&TFont::GetCharset, &TFont::SetCharset>("Charset", TypeInfo_TFontCharset);
  b.Prop<&TFont::GetColor, &TFont::SetColor>("Color", TypeInfo_TColor);
  b.Prop<&TFont::GetHeight, &TFont::SetHeight>("Height", TypeInfo_Integer);
  b.Prop<&TFont::GetName, &TFont::SetName>("Name", TypeInfo_TFontName);
  b.Prop<&TFont::GetPitch, &TFont::SetPitch>("Pitch", TypeInfo_TFontPitch).Default(fpDefault);
  b.Prop<&TFont::GetSize, &TFont::SetSize>("Size", TypeInfo_Integer).Stored(false);
  b.Prop<&TFont::GetStyle, &TFont::SetStyle>("Style", TypeInfo_TFontStyles);
}
IMPLEMENT_CLASS(TPen) {
  b.Prop<&TPen::GetColor, &TPen::SetColor>("Color", TypeInfo_TColor).Default(clBlack);
  b.Prop<&TPen::GetMode, &TPen::SetMode>("Mode", TypeInfo_TPenMode).Default(pmCopy);
  b.Prop<&TPen::GetStyle, &TPen::SetStyle>("Style", TypeInfo_TPenStyle).Default(psSolid);
  b.Prop<&TPen::GetWidth, &TPen::SetWidth>("Width", TypeInfo_Integer).Default(1);
}
IMPLEMENT_CLASS(TBrush) {
  // The brush bitmap is not written as a property; only colour and style are streamed here.
  b.Prop<&TBrush::GetBitmap, &TBrush::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>).Stored(false);
  b.Prop<&TBrush::GetColor, &TBrush::SetColor>("Color", TypeInfo_TColor).Default(clWhite);
  b.Prop<&TBrush::GetStyle, &TBrush::SetStyle>("Style", TypeInfo_TBrushStyle).Default(bsSolid);
}
IMPLEMENT_CLASS(TGraphic) {}
IMPLEMENT_CLASS(TPicture) {}

// ---- Colours
// -------------------------------------------------------------------------------------
namespace {
// GetColorValues reports the names in this table's order, and all colour identifier lookups search
// only this table.
const TIdentMapEntry kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Charset identifiers for TFontCharset values, used the same way as kColors by the charset
// conversion functions below.
const TIdentMapEntry kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// The classic desktop palette; the widget set may replace entries with
// its own palette's colours.
TColor gSysColors[31] = {
    0xC8C8C8, 0x000000, 0x6A240A, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x6A240A, 0xFFFFFF, 0xC0C0C0 /*btnface*/,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xC0C0C0, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xF0CAA6, 0xF0E3D7, 0x6A240A, 0xF0F0F0,
};
}  // namespace

// An index outside 0..30 yields 0 rather than failing, so a malformed system colour reads as
// black.
TColor GetSysColor(int index) {
  return (index >= 0 && index < 31) ? gSysColors[index] : 0;
}
// The value is masked to 24 bits so a stored entry never carries the system-colour flag byte;
// SetSysColor(5, 0xFF123456) stores 0x123456, and out-of-range indexes are ignored.
void SetSysColor(int index, TColor value) {
  if (index >= 0 && index < 31) gSysColors[index] = value & 0xFFFFFF;
}

// A high byte of 0xFF marks a system colour whose low byte indexes the palette: 0xFF00000F gives
// GetSysColor(15), which is 0xC0C0C0 in the default table. clNone and clDefault map to 0 when they
// do not carry that flag; any other value just drops its high byte.
TColor ColorToRGB(TColor color) {
  if ((static_cast<Cardinal>(color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(color & 0xFF);
  if (color == clNone || color == clDefault) return 0;
  return color & 0xFFFFFF;
}

bool ColorToIdent(Int64 color, String& ident) {
  return IntToIdentFromMap(color, ident, kColors, std::size(kColors));
}
bool IdentToColor(const String& ident, Int64& color) {
  return IdentToIntFromMap(ident, color, kColors, std::size(kColors));
}

// Named colours come back as their identifier; any other value is printed as "$" and eight
// uppercase hex digits, so 0x00123456 gives "$00123456" and -1 gives "$FFFFFFFF". Ten characters
// including the terminator fit in the 16-byte buffer.
String ColorToString(TColor color) {
  String s;
  if (ColorToIdent(color, s)) return s;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(color));
  return buf;
}

// Identifiers are tried before numbers, so "clRed" resolves through kColors and anything else must
// parse as an integer or EConvertError is thrown.
TColor StringToColor(const String& text) {
  Int64 v;
  if (IdentToColor(text, v)) return static_cast<TColor>(v);
  Integer i;
  if (TryStrToInt(text, i)) return i;
  throw EConvertError("'" + text + "' is not a valid color value");
}

void GetColorValues(const std::function<void(const String&)>& proc) {
  for (const auto& e : kColors) proc(e.Name);
}

bool CharsetToIdent(Int64 charset, String& ident) {
  return IntToIdentFromMap(charset, ident, kCharsets, std::size(kCharsets));
}
bool IdentToCharset(const String& ident, Int64& charset) {
  return IdentToIntFromMap(ident, charset, kCharsets, std::size(kCharsets));
}
void GetCharsetValues(const std::function<void(const String&)>& proc) {
  for (const auto& e : kCharsets) proc(e.Name);
}

// The static flag makes every call after the first return at once; both the TFont and TPicture
// constructors call this, so creating either one registers the identifiers, classes and file
// formats.
void RegisterGraphicsIdents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterIntegerConsts(TypeInfo_TColor(), &IdentToColor, &ColorToIdent);
  RegisterIntegerConsts(TypeInfo_TCursor(), &IdentToCursor, &CursorToIdent);
  RegisterIntegerConsts(TypeInfo_TFontCharset(), &IdentToCharset, &CharsetToIdent);
  RegisterClasses({TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass(),
                   TBitmap::StaticClass(), TIcon::StaticClass(), TPicture::StaticClass()});
  // Each registration is inserted at the front of the list, so after these three calls the list
  // reads ico, png, bmp; both png and bmp files load as TBitmap.
  TPicture::RegisterFileFormat("bmp", "Bitmaps", TBitmap::StaticClass());
  TPicture::RegisterFileFormat("png", "Portable network graphics", TBitmap::StaticClass());
  TPicture::RegisterFileFormat("ico", "Icons", TIcon::StaticClass());
}

// ---- Fonts, pens, brushes
// -------------------------------------------------------------------------
void TGraphicsObject::Changed() {
  // OnChangeProc runs first; TPicture sets it on its graphic to hear about changes, leaving
  // OnChange to other listeners.
  if (OnChangeProc) OnChangeProc();
  OnChange(this);
}

TFont::TFont() {
  RegisterGraphicsIdents();
}

// An equal font returns before copying so no change is reported; otherwise all six fields are
// copied and Changed runs once rather than once per field. FPixelsPerInch is not copied, so two
// fonts with equal Height can still report different Size values. Non-font sources go to the
// inherited Assign.
void TFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    if (Equals(*f)) return;
    FCharset = f->FCharset;
    FColor = f->FColor;
    FHeight = f->FHeight;
    FName = f->FName;
    FPitch = f->FPitch;
    FStyle = f->FStyle;
    Changed();
    return;
  }
  inherited::Assign(source);
}

// Compares exactly the fields Assign copies; FPixelsPerInch does not take part.
bool TFont::Equals(const TFont& o) const {
  return FCharset == o.FCharset && FColor == o.FColor && FHeight == o.FHeight && FName == o.FName &&
         FPitch == o.FPitch && FStyle == o.FStyle;
}

void TFont::SetCharset(TFontCharset v) {
  if (FCharset == v) return;
  FCharset = v;
  Changed();
}
void TFont::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  Changed();
}
void TFont::SetHeight(Integer v) {
  if (FHeight == v) return;
  FHeight = v;
  Changed();
}
// Empty names are ignored, so the font keeps its last non-empty name.
void TFont::SetName(const TFontName& v) {
  if (FName == v || v.empty()) return;
  FName = v;
  Changed();
}
void TFont::SetPitch(TFontPitch v) {
  if (FPitch == v) return;
  FPitch = v;
  Changed();
}
// Size in points <-> Height in pixels (negative: character height).
Integer TFont::GetSize() const {
  // Size in points is -Height * 72 / FPixelsPerInch, rounded half away from zero; Height -16 at 96
  // ppi gives v = 1152, (1152 + 48) / 96 = 12. The 64-bit product keeps large heights from
  // overflowing.
  Int64 v = -static_cast<Int64>(FHeight) * 72;
  return static_cast<Integer>((v + (v >= 0 ? FPixelsPerInch / 2 : -FPixelsPerInch / 2)) /
                              FPixelsPerInch);
}
void TFont::SetSize(Integer v) {
  // The inverse of GetSize: Size 12 at 96 ppi gives h = 1152, (1152 + 36) / 72 = 16, and the
  // stored Height is -16, a character height.
  Int64 h = static_cast<Int64>(v) * FPixelsPerInch;
  SetHeight(-static_cast<Integer>((h + (h >= 0 ? 36 : -36)) / 72));
}
void TFont::SetStyle(TFontStyles v) {
  if (FStyle == v) return;
  FStyle = v;
  Changed();
}

// Unlike TFont::Assign there is no equality check, so assigning an identical pen still calls
// Changed.
void TPen::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TPen*>(source)) {
    FColor = p->FColor;
    FMode = p->FMode;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    Changed();
    return;
  }
  inherited::Assign(source);
}
void TPen::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  if (FMode == v) return;
  FMode = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Changed();
}
void TPen::SetWidth(Integer v) {
  // Negative widths are ignored without any error.
  if (FWidth == v || v < 0) return;
  FWidth = v;
  Changed();
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;
void TBrush::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBrush*>(source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    // SetBitmap copies the source bitmap into the brush's own bitmap or releases it, and it can
    // call Changed itself, so one Assign may notify twice.
    SetBitmap(b->FBitmap.get());
    Changed();
    return;
  }
  inherited::Assign(source);
}
void TBrush::SetColor(TColor v) {
  // Setting a colour on a clear brush switches it to bsSolid and notifies even if the colour is
  // unchanged; a clear brush given its own colour becomes solid.
  if (FColor == v && FStyle != bsClear) return;
  FColor = v;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Changed();
}
// The brush keeps its own copy: nullptr releases it, notifying only if there was one, and any
// other bitmap is copied by Assign into an existing or newly created TBitmap, so the caller keeps
// ownership of v.
void TBrush::SetBitmap(TBitmap* v) {
  if (!v) {
    if (!FBitmap) return;
    FBitmap.reset();
  } else {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(v);
  }
  Changed();
}

// ---- Graphics
// ------------------------------------------------------------------------------------
void TGraphic::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Changed();
}
void TGraphic::SetModified(bool v) {
  // Setting false clears the flag without notifying; setting true goes through Changed, which sets
  // it again and notifies.
  FModified = v;
  if (v) Changed();
}
void TGraphic::Changed() {
  // Every change marks the graphic as modified before the listeners run.
  FModified = true;
  if (OnChangeProc) OnChangeProc();
  OnChange(this);
}
void TGraphic::LoadFromFile(const String& fileName) {
  TFileStream s(fileName, fmOpenRead);
  LoadFromStream(s);
}
void TGraphic::SaveToFile(const String& fileName) {
  TSaveFile file(fileName);
  // Commit is reached only when SaveToStream returns normally; an exception skips it.
  SaveToStream(file);
  file.Commit();
}
void TGraphic::ReadData(TStream& stream) {
  LoadFromStream(stream);
}
void TGraphic::WriteData(TStream& stream) {
  SaveToStream(stream);
}
// Graphics of different classes never compare equal, and two empty graphics always do. Otherwise
// both are written to memory and compared byte for byte, so an empty and a non-empty graphic
// compare by their written data.
bool TGraphic::EqualsGraphic(TGraphic* other) {
  if (!other || other->ClassType() != ClassType()) return false;
  if (Empty() && other->Empty()) return true;
  TMemoryStream a, b;
  WriteData(a);
  other->WriteData(b);
  return a.Size() == b.Size() && std::equal(static_cast<const Byte*>(a.Memory()),
                                            static_cast<const Byte*>(a.Memory()) + a.Size(),
                                            static_cast<const Byte*>(b.Memory()));
}
void TGraphic::DefineProperties(TFiler* filer) {
  // The Data property is written only when the graphic is not empty.
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

// ---- Pictures
// ------------------------------------------------------------------------------------------
namespace {
// Extension is kept lowercase without a dot; Description feeds the dialog filter, and Class is the
// graphic class created when a file or form data of that kind is read.
struct FileFormat {
  String Extension;
  String Description;
  TClass Class;
};
std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> f;
  return f;
}
}  // namespace

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  TClass graphicClass) {
  auto& f = Formats();
  // Any entry with the same extension, compared case-insensitively, is dropped before the new one
  // is prepended, so the newest registration for an extension is the only one.
  f.erase(std::remove_if(f.begin(), f.end(),
                         [&](const FileFormat& x) { return SameText(x.Extension, extension); }),
          f.end());
  f.insert(f.begin(), FileFormat{LowerCase(extension), description, graphicClass});
}
void TPicture::UnregisterGraphicClass(TClass graphicClass) {
  auto& f = Formats();
  // Removes every format whose class is graphicClass or derives from it.
  f.erase(std::remove_if(f.begin(), f.end(),
                         [&](const FileFormat& x) { return x.Class->InheritsFrom(graphicClass); }),
          f.end());
}
TClass TPicture::FileFormatClass(const String& extension) {
  String e = extension;
  // A leading dot is stripped, so ".PNG" matches the "png" entry through SameText and yields
  // TBitmap; unknown extensions yield nullptr.
  if (!e.empty() && e[0] == '.') e = e.substr(1);
  for (const auto& f : Formats())
    if (SameText(f.Extension, e)) return f.Class;
  return nullptr;
}
// Walks the list from oldest registration to newest, keeping classes that derive from
// graphicClass; with the default formats and TGraphic this yields "All
// (*.bmp;*.png;*.ico)|*.bmp;*.png;*.ico|Bitmaps (*.bmp)|*.bmp|..." and an empty string when
// nothing matches.
String TPicture::GraphicFilter(TClass graphicClass) {
  String all, parts;
  for (auto it = Formats().rbegin(); it != Formats().rend(); ++it) {
    if (!it->Class->InheritsFrom(graphicClass)) continue;
    if (!all.empty()) all += ";";
    all += "*." + it->Extension;
    parts += "|" + it->Description + " (*." + it->Extension + ")|*." + it->Extension;
  }
  if (all.empty()) return "";
  return "All (" + all + ")|" + all + parts;
}
String TPicture::GraphicExtension(TClass graphicClass) {
  // Only an exact class match counts, and the search starts at the oldest registration, so TBitmap
  // yields "bmp" rather than "png".
  for (auto it = Formats().rbegin(); it != Formats().rend(); ++it)
    if (it->Class == graphicClass) return it->Extension;
  return "";
}
String GraphicFilter(TClass graphicClass) {
  return TPicture::GraphicFilter(graphicClass);
}
String GraphicExtension(TClass graphicClass) {
  return TPicture::GraphicExtension(graphicClass);
}

TPicture::TPicture() {
  RegisterGraphicsIdents();
}
TPicture::~TPicture() = default;

// Unlike TGraphic::Changed, nothing is marked modified; the picture only relays the notification.
void TPicture::Changed() {
  if (OnChangeProc) OnChangeProc();
  OnChange(this);
}

// A nullptr source clears the picture; a picture source copies that picture's graphic, and a
// graphic source is copied directly.
void TPicture::Assign(TPersistent* source) {
  if (!source) {
    FGraphic.reset();
    Changed();
    return;
  }
  if (auto* p = dynamic_cast<TPicture*>(source)) {
    SetGraphic(p->Graphic());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
    return;
  }
  inherited::Assign(source);
}

void TPicture::SetGraphic(TGraphic* v) {
  if (!v) {
    FGraphic.reset();
  } else {
    TClass cls = v->ClassType();
    // A new object of v's exact class is created and filled by Assign, so the picture never shares
    // v and the caller keeps ownership. If the class cannot be created or is not a TGraphic, the
    // object is deleted and EInvalidGraphic is thrown before FGraphic changes.
    TObject* o = cls->NewObject ? cls->NewObject() : nullptr;
    auto* g = dynamic_cast<TGraphic*>(o);
    if (!g) {
      delete o;
      throw EInvalidGraphic("Unknown picture file extension (." + cls->ClassName + ")");
    }
    g->Assign(v);
    FGraphic.reset(g);
    // Hooking OnChangeProc makes edits to the owned graphic reach the picture's own listeners;
    // Changed runs below in both branches, even when an empty picture is cleared.
    FGraphic->OnChangeProc = [this] { Changed(); };
  }
  Changed();
}

TBitmap* TPicture::Bitmap() {
  // Any graphic that is not a TBitmap, including none, is discarded and replaced by an empty
  // TBitmap without calling Changed; a TBitmap or derived graphic is returned as it is.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) {
    FGraphic = std::make_unique<TBitmap>();
    FGraphic->OnChangeProc = [this] { Changed(); };
  }
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  // Same as Bitmap: a non-icon graphic is discarded for an empty TIcon without notifying.
  if (!dynamic_cast<TIcon*>(FGraphic.get())) {
    FGraphic = std::make_unique<TIcon>();
    FGraphic->OnChangeProc = [this] { Changed(); };
  }
  return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& fileName) {
  // The graphic class comes from the file extension, and FGraphic is replaced only after
  // LoadFromFile returns, so a failed load leaves the old graphic in place.
  TClass cls = FileFormatClass(ExtractFileExt(fileName));
  if (!cls)
    throw EInvalidGraphic("Unknown picture file extension (" + ExtractFileExt(fileName) + ")");
  std::unique_ptr<TGraphic> g(dynamic_cast<TGraphic*>(cls->NewObject()));
  g->LoadFromFile(fileName);
  FGraphic = std::move(g);
  FGraphic->OnChangeProc = [this] { Changed(); };
  Changed();
}

void TPicture::SaveToFile(const String& fileName) {
  // With no graphic nothing is written and no file is created.
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

// The picture's data in form files: the graphic's class name as a short
// string, then the graphic's own data.
void TPicture::ReadData(TStream& stream) {
  // The one-byte length limits the name to 255 characters; "TBitmap" is read as the byte 7
  // followed by seven characters.
  Byte len = 0;
  stream.ReadBuffer(&len, 1);
  String name(len, '\0');
  if (len) stream.ReadBuffer(name.data(), len);
  TClass cls = nullptr;
  for (const auto& f : Formats())
    if (SameText(f.Class->ClassName, name)) cls = f.Class;
  if (!cls) cls = GetClass(name);
  if (!cls || !cls->NewObject) throw EInvalidGraphic("Unknown picture format " + name);
  std::unique_ptr<TGraphic> g(dynamic_cast<TGraphic*>(cls->NewObject()));
  if (!g) throw EInvalidGraphic("Unknown picture format " + name);
  g->ReadData(stream);
  FGraphic = std::move(g);
  FGraphic->OnChangeProc = [this] { Changed(); };
  Changed();
}

void TPicture::WriteData(TStream& stream) {
  // With no graphic the length byte is 0 and no graphic data follows; a TBitmap writes 7,
  // "TBitmap", then the bitmap's own data.
  String name = FGraphic ? FGraphic->ClassName() : String();
  Byte len = static_cast<Byte>(name.size());
  stream.WriteBuffer(&len, 1);
  if (len) stream.WriteBuffer(name.data(), len);
  if (FGraphic) FGraphic->WriteData(stream);
}

void TPicture::DefineProperties(TFiler* filer) {
  // Without an ancestor the data is written whenever there is a non-empty graphic. With an
  // ancestor picture, it is written when both have graphics that differ, or when this picture has
  // a graphic and the ancestor has none; a picture without a graphic writes nothing.
  bool has = FGraphic && !FGraphic->Empty();
  if (auto* anc = dynamic_cast<TPicture*>(filer->Ancestor())) {
    if (anc->FGraphic && FGraphic)
      has = !FGraphic->EqualsGraphic(anc->FGraphic.get());
    else
      has = (anc->FGraphic != nullptr) != (FGraphic != nullptr) && FGraphic;
  }
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, has);
}
