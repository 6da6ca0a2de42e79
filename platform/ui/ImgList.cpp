/*
 * Keeps a list of equally sized images, each a bitmap whose transparency is already applied, and
 * streams the list in the platform's own image-list format. Images enter by cutting strips (Add,
 * AddMasked), from an icon or from a resource. Every mutation ends in Change, which drops the kept
 * raw bytes and notifies OnChange and ChangeLinks. ReadData keeps the bytes of a form file and
 * decodes them, and WriteData writes those bytes back untouched until a change clears them,
 * otherwise re-encoding the images. The drag image list copies one image into a mouse-through
 * floating window that BeginDrag creates, DragMove positions by the hot spot and EndDrag hides.
 */
#include "platform/ui/ImgList.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/WinApi.h"

// The name lists follow the order of the enum declarations, so each name maps to the enum value at
// the same position.
DEFINE_TYPEINFO(TypeInfo_TDrawingStyle, MakeEnumType("TDrawingStyle", {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}))
DEFINE_TYPEINFO(TypeInfo_TImageType, MakeEnumType("TImageType", {"itImage", "itMask"}))

IMPLEMENT_CLASS(TCustomImageList) {}
IMPLEMENT_CLASS(TDragImageList) {}
// Publishes the streamed properties with defaults equal to the field initialisers in the header.
// OnChange uses the same member as getter and setter.
IMPLEMENT_CLASS(TImageList) {
  b.Prop<&TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy>("AllocBy", TypeInfo_Integer).Default(4);
  b.Prop<&TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor>("BlendColor", TypeInfo_TColor).Default(clNone);
  b.Prop<&TCustomImageList::BkColor, &TCustomImageList::SetBkColor>("BkColor", TypeInfo_TColor).Default(clNone);
  b.Prop<&TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle>("DrawingStyle", TypeInfo_TDrawingStyle).Default(dsNormal);
  b.Prop<&TCustomImageList::Height, &TCustomImageList::SetHeight>("Height", TypeInfo_Integer).Default(16);
  b.Prop<&TCustomImageList::ImageType, &TCustomImageList::SetImageType>("ImageType", TypeInfo_TImageType).Default(itImage);
  b.Prop<&TCustomImageList::Masked, &TCustomImageList::SetMasked>("Masked", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomImageList::ShareImages, &TCustomImageList::SetShareImages>("ShareImages", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomImageList::Width, &TCustomImageList::SetWidth>("Width", TypeInfo_Integer).Default(16);
  b.Prop<&TCustomImageList::OnChange, &TCustomImageList::OnChange>("OnChange", TypeInfo_TNotifyEvent);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}
TCustomImageList::TCustomImageList(Integer width, Integer height) : TComponent(nullptr), FWidth(width), FHeight(height) {}
TCustomImageList::~TCustomImageList() = default;

// Copies the settings and deep-copies every image into new bitmaps, so the two lists share no
// bitmap. Sources that are not image lists go to the inherited Assign.
void TCustomImageList::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TCustomImageList*>(source)) {
    FWidth = s->FWidth;
    FHeight = s->FHeight;
    FBkColor = s->FBkColor;
    FBlendColor = s->FBlendColor;
    FDrawingStyle = s->FDrawingStyle;
    FImageType = s->FImageType;
    FMasked = s->FMasked;
    FImages.clear();
    for (auto& i : s->FImages) {
      auto b = std::make_unique<TBitmap>();
      b->Assign(i.get());
      FImages.push_back(std::move(b));
    }
    FRawData = s->FRawData;
    Change();
    return;
  }
  TComponent::Assign(source);
}

void TCustomImageList::Change() {
  // A changed list no longer matches the data it was read from.
  FRawData.clear();
  // Listeners run after FRawData is cleared, so one that streams the list out gets freshly encoded
  // data.
  OnChange(this);
  for (auto& f : ChangeLinks) f();
}

// Images are cut to the old size, so a real size change empties the list. Zero or negative sizes
// are ignored.
void TCustomImageList::SetWidth(Integer v) {
  if (v == FWidth || v <= 0) return;
  FWidth = v;
  Clear();
}

void TCustomImageList::SetHeight(Integer v) {
  if (v == FHeight || v <= 0) return;
  FHeight = v;
  Clear();
}

// Cuts the strip into Width-wide images; a narrower last piece is dropped.
Integer TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  if (!image || image->Empty()) return -1;
  Integer first = Count();
  // A strip 50 pixels wide with Width 16 gives 50 / 16 = 3 images, and its last 2 columns are
  // lost. A strip narrower than Width still gives one image (max with 1).
  Integer n = std::max(1, image->Width() / FWidth);
  for (Integer i = 0; i < n; ++i) {
    TRect r = Bounds(i * FWidth, 0, FWidth, FHeight);
    std::unique_ptr<TBitmap> part = image->CopyPart(r);
    // An empty mask bitmap is treated like no mask.
    if (mask && !mask->Empty()) {
      std::unique_ptr<TBitmap> m = mask->CopyPart(r);
      part->ApplyMask(m.get());
    }
    FImages.push_back(std::move(part));
  }
  FRawData.clear();
  Change();
  return first;
}

Integer TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  // clDefault takes the colour of the bottom-left pixel of the whole strip. Any other colour is
  // resolved through ColorToRGB first.
  TColor c = maskColor == clDefault ? image->Pixel(0, image->Height() - 1) : ColorToRGB(maskColor);
  Integer first = Count();
  Integer n = std::max(1, image->Width() / FWidth);
  for (Integer i = 0; i < n; ++i) {
    std::unique_ptr<TBitmap> part = image->CopyPart(Bounds(i * FWidth, 0, FWidth, FHeight));
    // With Masked off the pieces are kept without any transparent colour.
    if (FMasked) part->MaskColor(c);
    FImages.push_back(std::move(part));
  }
  FRawData.clear();
  Change();
  return first;
}

Integer TCustomImageList::AddIcon(TIcon* icon) {
  if (!icon || icon->Empty()) return -1;
  // The icon is stretched to the list's Width by Height, whatever its own size.
  auto b = std::make_unique<TBitmap>(FWidth, FHeight);
  b->MaskColor(clBlack);
  b->Canvas()->StretchDraw(Rect(0, 0, FWidth, FHeight), icon);
  b->Dormant();
  FImages.push_back(std::move(b));
  Change();
  return Count() - 1;
}

// Appends through Add, then rotates the new images into place. With 3 images, 2 added and index 1,
// the range [1, 5) is rotated so the new ones sit at 1 and 2 and the old ones at 0, 3 and 4.
void TCustomImageList::Insert(Integer index, TBitmap* image, TBitmap* mask) {
  Integer before = Count();
  Add(image, mask);
  Integer added = Count() - before;
  // The index is clamped to the count before the insert, so a negative index inserts at the front
  // and a large one leaves the images at the end.
  index = std::clamp(index, 0, before);
  std::rotate(FImages.begin() + index, FImages.begin() + before, FImages.begin() + before + added);
  Change();
}

void TCustomImageList::Replace(Integer index, TBitmap* image, TBitmap* mask) {
  // Only the top-left Width by Height area of the image, and of the mask, is used.
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index");
  std::unique_ptr<TBitmap> part = image->CopyPart(Rect(0, 0, FWidth, FHeight));
  if (mask) {
    std::unique_ptr<TBitmap> m = mask->CopyPart(Rect(0, 0, FWidth, FHeight));
    part->ApplyMask(m.get());
  }
  FImages[index] = std::move(part);
  Change();
}

void TCustomImageList::Delete(Integer index) {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index");
  FImages.erase(FImages.begin() + index);
  Change();
}

void TCustomImageList::Move(Integer cur, Integer to) {
  // Bad or equal indices are ignored silently, unlike Delete and Replace, which throw.
  if (cur < 0 || cur >= Count() || to < 0 || to >= Count() || cur == to) return;
  auto img = std::move(FImages[cur]);
  FImages.erase(FImages.begin() + cur);
  FImages.insert(FImages.begin() + to, std::move(img));
  Change();
}

void TCustomImageList::Clear() {
  FImages.clear();
  FRawData.clear();
  Change();
}

// Copies the image into the caller's bitmap and reports false for a bad index or a null target.
bool TCustomImageList::GetBitmap(Integer index, TBitmap* image) {
  if (index < 0 || index >= Count() || !image) return false;
  image->Assign(FImages[index].get());
  return true;
}

void TCustomImageList::GetIcon(Integer index, TIcon* icon) {
  if (index < 0 || index >= Count() || !icon) return;
  icon->Assign(FImages[index].get());
}

// A resource that fails to load leaves the list unchanged and returns false. With width > 0 the
// size is set directly, bypassing SetWidth and its Clear, and the height is taken from the bitmap
// itself.
bool TCustomImageList::GetResource(const String& name, Integer width, TColor maskColor) {
  TBitmap b;
  try {
    b.LoadFromResourceName(name);
  } catch (const Exception&) {
    return false;
  }
  if (width > 0) {
    FWidth = width;
    FHeight = b.Height();
  }
  FImages.clear();
  AddMasked(&b, maskColor);
  return true;
}

// Invalid indices and a null canvas draw nothing.
void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled) {
  if (index < 0 || index >= Count() || !canvas) return;
  TBitmap* img = FImages[index].get();
  if (enabled)
    canvas->Draw(x, y, img);
  else
    img->DrawDisabled(canvas, x, y);
}

// The overlay is another image of the same list, drawn over the first at the same spot. Either
// index may be invalid and is then skipped by Draw.
void TCustomImageList::DrawOverlay(TCanvas* canvas, Integer x, Integer y, Integer imageIndex, Integer overlay, bool enabled) {
  Draw(canvas, x, y, imageIndex, enabled);
  Draw(canvas, x, y, overlay, enabled);
}

// The image list of a form file: the bytes are kept (and written back
// while the list is unchanged) and decoded into images.
void TCustomImageList::ReadData(TStream& stream) {
  // Takes everything from the current position to the end of the stream as the property's data.
  Int64 n = stream.Size() - stream.Position();
  FRawData.resize(static_cast<std::size_t>(n));
  if (n) stream.ReadBuffer(FRawData.data(), n);
  FImages.clear();
  // No Change is called here, so the bytes just read stay in FRawData. When decoding fails the
  // list stays empty, but the bytes are still written back by WriteData.
  DecodePlatformData();
}

// The platform's own image-list data: a 28-byte header ("IL", version,
// image count, capacity, growth, image width and height, background
// colour, flags, overlays), then a bitmap file holding the images four to
// a row, then, for masked lists, a bitmap file with the masks (white =
// transparent). The bytes are kept to be written back unchanged.
bool TCustomImageList::DecodePlatformData() {
  const std::vector<Byte>& d = FRawData;
  if (d.size() < 28 || d[0] != 'I' || d[1] != 'L') return false;
  // Header fields are little-endian: bytes 0x10 0x00 read as 16.
  auto word = [&](std::size_t at) { return static_cast<Integer>(d[at] | (d[at + 1] << 8)); };
  auto dword = [&](std::size_t at) {
    // The top byte is widened to Cardinal before the shift so that it does not shift into the sign
    // of int.
    return static_cast<Integer>(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<Cardinal>(d[at + 3]) << 24));
  };
  Integer count = word(4), cx = word(10), cy = word(12), flags = word(18);
  if (cx <= 0 || cy <= 0) return false;
  auto readBitmap = [&](std::size_t& at, TBitmap& out) {
    // Each embedded bitmap file begins with "BM" and its total size at offset 2. At least 14 bytes
    // must exist, and the whole size must fit in the data.
    if (at + 14 > d.size() || d[at] != 'B' || d[at + 1] != 'M') return false;
    std::size_t size = static_cast<std::size_t>(dword(at + 2));
    if (size < 14 || at + size > d.size()) return false;
    TMemoryStream ms;
    ms.WriteBuffer(d.data() + at, static_cast<Int64>(size));
    ms.SetPosition(0);
    try {
      out.LoadFromStream(ms);
    } catch (const Exception&) {
      return false;
    }
    // Advancing at lets the mask bitmap be read right after the image bitmap.
    at += size;
    return true;
  };
  std::size_t at = 28;
  TBitmap images, masks;
  if (!readBitmap(at, images)) return false;
  // A masked list whose mask bitmap fails to parse still gets its images, just without
  // transparency.
  bool masked = (flags & 1) != 0 && readBitmap(at, masks);
  // The size changes only after the image bitmap has parsed, so bad data leaves Width and Height
  // untouched.
  FWidth = cx;
  FHeight = cy;
  for (Integer i = 0; i < count; ++i) {
    // The images sit four to a row: with 16 by 16 images, image 5 is at column 1, row 1, so at
    // Bounds(16, 16, 16, 16).
    TRect r = Bounds((i % 4) * cx, (i / 4) * cy, cx, cy);
    std::unique_ptr<TBitmap> part = images.CopyPart(r);
    if (masked) {
      std::unique_ptr<TBitmap> m = masks.CopyPart(r);
      part->ApplyMask(m.get());
    }
    FImages.push_back(std::move(part));
  }
  return true;
}

// Written in the platform's format: the header, the images four to a row
// (masked pixels black) and the mask bitmap (white = transparent).
void TCustomImageList::WriteData(TStream& stream) {
  // Unchanged data read from a form file is written back byte for byte.
  if (!FRawData.empty()) {
    stream.WriteBuffer(FRawData.data(), static_cast<Int64>(FRawData.size()));
    return;
  }
  Integer count = Count();
  // Rows are the count divided by 4, rounded up: 5 images give 2 rows. An empty list still writes
  // one row.
  Integer rows = std::max(1, (count + 3) / 4);
  TBitmap images(4 * FWidth, rows * FHeight), masks(4 * FWidth, rows * FHeight);
  images.Canvas()->Brush()->SetColor(clBlack);
  // Unused cells stay black in the image bitmap and white, which is transparent, in the mask.
  images.Canvas()->FillRect(Rect(0, 0, images.Width(), images.Height()));
  masks.Canvas()->Brush()->SetColor(clWhite);
  masks.Canvas()->FillRect(Rect(0, 0, masks.Width(), masks.Height()));
  for (Integer i = 0; i < count; ++i) {
    Integer x0 = (i % 4) * FWidth, y0 = (i / 4) * FHeight;
    images.Canvas()->Draw(x0, y0, FImages[i].get());
    for (Integer y = 0; y < FHeight && y < FImages[i]->Height(); ++y)
      for (Integer x = 0; x < FWidth && x < FImages[i]->Width(); ++x)
        if (FImages[i]->PixelAlpha(x, y) != 0) masks.Canvas()->SetPixel(x0 + x, y0 + y, clBlack);
  }
  Byte head[28] = {};
  auto put = [&](std::size_t at, Integer v) {
    head[at] = static_cast<Byte>(v & 0xFF);
    head[at + 1] = static_cast<Byte>((v >> 8) & 0xFF);
  };
  head[0] = 'I';
  head[1] = 'L';
  put(2, 0x101);
  put(4, count);
  // The stored capacity is the count plus AllocBy: 5 images with AllocBy 4 give 9.
  put(6, count + FAllocBy);
  put(8, FAllocBy);
  put(10, FWidth);
  put(12, FHeight);
  put(14, 0xFFFF);  // background: none
  put(16, 0xFFFF);
  put(18, 0x0001 | 0x0018);  // masked, 24-bit colour
  for (int i = 0; i < 4; ++i) put(20 + 2 * i, 0xFFFF);
  stream.WriteBuffer(head, sizeof head);
  images.SaveToStream(stream);
  masks.SaveToStream(stream);
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // The binary "Bitmap" property is stored only when there are images or kept raw bytes.
  filer->DefineBinaryProperty(
      "Bitmap", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      Count() > 0 || !FRawData.empty());
}

// ---- Drag images -----------------------------------------------------------------------------------
class TDragImageWindow : public TPopupToolWindow {
 public:
  // Mouse-through keeps the window under the cursor receiving mouse input while the image follows
  // it.
  explicit TDragImageWindow(TComponent* owner) : TPopupToolWindow(owner) { SetMouseThrough(true); }
};

TDragImageList::TDragImageList(TComponent* owner) : TCustomImageList(owner) {}
// The window is created without an owner, so this destructor frees it.
TDragImageList::~TDragImageList() { delete FWindow; }

bool TDragImageList::SetDragImage(Integer index, Integer hotSpotX, Integer hotSpotY) {
  if (index < 0 || index >= Count()) return false;
  FDragIndex = index;
  FHotSpot = {hotSpotX, hotSpotY};
  return true;
}

// The window handle argument is not used. The floating window is created on the first drag and
// reused, and each drag copies the current drag image into its picture before placing it.
bool TDragImageList::BeginDrag(HWND, Integer x, Integer y) {
  if (FDragIndex < 0 || FDragIndex >= Count()) return false;
  if (!FWindow) FWindow = new TDragImageWindow(nullptr);
  FWindow->Picture()->Bitmap()->Assign(FImages[FDragIndex].get());
  FDragging = true;
  return DragMove(x, y);
}

bool TDragImageList::DragMove(Integer x, Integer y) {
  if (!FDragging || !FWindow) return false;
  // The window's top-left is the cursor minus the hot spot: cursor (100, 50) with hot spot (8, 8)
  // puts a Width by Height window at (92, 42).
  FWindow->ShowAt(Bounds(x - FHotSpot.X, y - FHotSpot.Y, FWidth, FHeight));
  return true;
}

bool TDragImageList::EndDrag() {
  if (!FDragging) return false;
  FDragging = false;
  // Ending a drag only hides the window; it stays for the next drag.
  if (FWindow) FWindow->HideWindow();
  return true;
}

bool TDragImageList::ShowDragImage() {
  // Showing needs an active drag, whereas hiding works whenever the window exists.
  if (!FDragging || !FWindow) return false;
  FWindow->SetVisible(true);
  return true;
}

bool TDragImageList::HideDragImage() {
  if (!FWindow) return false;
  FWindow->SetVisible(false);
  return true;
}

HWND TDragImageList::DragWindow() const { return FWindow && FWindow->Visible() ? FWindow->WindowHandle() : 0; }

// Later calls do nothing. Only TImageList is registered for streaming.
void RegisterImgListClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TImageList::StaticClass()});
}
