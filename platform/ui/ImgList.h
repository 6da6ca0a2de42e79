// Image lists: equally sized images with masks, drawn enabled or disabled,
// added one by one or cut from strips; the drag image list shows one of
// them in a floating window that follows the mouse.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Graphics.h"

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
PTypeInfo TypeInfo_TDrawingStyle();
enum TImageType { itImage, itMask };
PTypeInfo TypeInfo_TImageType();

class TCustomImageList : public TComponent {
  DECLARE_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* owner);
  TCustomImageList(Integer width, Integer height);
  ~TCustomImageList() override;
  void Assign(TPersistent* source) override;

  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);
  Integer Height() const { return FHeight; }
  void SetHeight(Integer v);
  Integer Count() const { return static_cast<Integer>(FImages.size()); }
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor v) { FBkColor = v; }
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor v) { FBlendColor = v; }
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle v) { FDrawingStyle = v; }
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType v) { FImageType = v; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool v) { FMasked = v; }
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool v) { FShareImages = v; }
  Integer AllocBy() const { return FAllocBy; }
  void SetAllocBy(Integer v) { FAllocBy = v; }

  // Adds the images of a bitmap (a strip of Width-wide images) with an
  // optional mask (black = opaque); returns the index of the first one.
  Integer Add(TBitmap* image, TBitmap* mask);
  // The same with a transparent colour (clDefault: the bottom-left pixel).
  Integer AddMasked(TBitmap* image, TColor maskColor);
  Integer AddIcon(TIcon* icon);
  void Insert(Integer index, TBitmap* image, TBitmap* mask);
  void Replace(Integer index, TBitmap* image, TBitmap* mask);
  void Delete(Integer index);
  void Move(Integer curIndex, Integer newIndex);
  void Clear();
  bool GetBitmap(Integer index, TBitmap* image);
  void GetIcon(Integer index, TIcon* icon);
  // Loads a bitmap resource strip with a transparent colour.
  bool GetResource(const String& name, Integer width, TColor maskColor);
  void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
  void DrawOverlay(TCanvas* canvas, Integer x, Integer y, Integer imageIndex, Integer overlay, bool enabled = true);

  void DefineProperties(TFiler* filer) override;
  TNotifyEvent OnChange;
  // Internal listeners (menus, tool bars).
  std::vector<std::function<void()>> ChangeLinks;

 protected:
  void Change();
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);
  bool DecodePlatformData();

  Integer FWidth = 16;
  Integer FHeight = 16;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  bool FMasked = true;
  bool FShareImages = false;
  Integer FAllocBy = 4;
  // Each image with its alpha already applied (transparent where masked).
  std::vector<std::unique_ptr<TBitmap>> FImages;
  // Image list data of a form file that could not be decoded, kept to be
  // written back unchanged.
  std::vector<Byte> FRawData;
};

// Shows one image of the list near the cursor while something is dragged.
class TDragImageList : public TCustomImageList {
  DECLARE_CLASS(TDragImageList, TCustomImageList)
 public:
  explicit TDragImageList(TComponent* owner);
  ~TDragImageList() override;
  bool SetDragImage(Integer index, Integer hotSpotX, Integer hotSpotY);
  bool BeginDrag(HWND window, Integer x, Integer y);
  bool DragMove(Integer x, Integer y);
  bool EndDrag();
  bool ShowDragImage();
  bool HideDragImage();
  bool Dragging() const { return FDragging; }
  TPoint HotSpot() const { return FHotSpot; }
  // The floating window (for tests): 0 when none.
  HWND DragWindow() const;

 private:
  Integer FDragIndex = 0;
  TPoint FHotSpot;
  bool FDragging = false;
  class TDragImageWindow* FWindow = nullptr;
};

class TImageList : public TDragImageList {
  DECLARE_CLASS(TImageList, TDragImageList)
 public:
  explicit TImageList(TComponent* owner) : TDragImageList(owner) {}
};

void RegisterImgListClasses();
