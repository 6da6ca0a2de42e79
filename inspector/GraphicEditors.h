// Editors with pictures: colours (named list, custom values, the colour
// dialog, swatches), brush and pen styles, cursors, and the pictured
// enumerations (Boolean check boxes, alignments) with previews.
#pragma once

#include <vector>

#include "inspector/OrdinalEditors.h"
#include "inspector/PropDrawing.h"

class TColorProperty : public TNamedIntegerProperty,
                       public IPropertyListDrawing,
                       public TValuePictureDrawing {
  DECLARE_PROPERTY_EDITOR(TColorProperty)
 public:
  using TNamedIntegerProperty::TNamedIntegerProperty;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paDialog, paMultiSelect, paRevertable};
  }
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  // The colour dialog; on OK the colour is written to every entry.
  void Edit() override;

  void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) override;
  void ListMeasureHeight(const String&, TCanvas*, Integer&) override {}
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;
  void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
  void PropDrawValueRect(const TRect& rect, TRect& pictureRect) override;

 protected:
  bool ToIdent(Int64 value, String& ident) override;
  bool FromIdent(const String& ident, Int64& value) override;
  void RunColorDialog(Integer helpContext);
};

// The colour with a preview swatch; a left click on it opens the colour dialog.
class TExtColorProperty : public TColorProperty, public IPropertyPreview {
  DECLARE_PROPERTY_EDITOR(TExtColorProperty)
 public:
  using TColorProperty::TColorProperty;
  Integer GetPreviewWidth() override { return 16; }
  void DrawPreview(TCanvas* canvas, const TRect& rect) override;
  void PreviewClick(TMouseButton button, const TPoint& point) override;
};

// Enumerations whose list items and value cell show a picture of the value.
class TPicturedEnumDrawing : public TEnumProperty,
                             public IPropertyListDrawing,
                             public TValuePictureDrawing {
 public:
  using TEnumProperty::TEnumProperty;
  void ListMeasureHeight(const String&, TCanvas*, Integer&) override {}
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;
  void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
  void PropDrawValueRect(const TRect& rect, TRect& pictureRect) override;

 protected:
  // Draws the picture of a value in the box (which may be the whole item).
  virtual void DrawPicture(Int64 value, TCanvas* canvas, const TRect& box) = 0;
  // The width of the picture box of an item as high as `height`.
  virtual Integer PictureWidth(Integer height) = 0;
};

class TBrushStyleProperty : public TPicturedEnumDrawing {
  DECLARE_PROPERTY_EDITOR(TBrushStyleProperty)
 public:
  using TPicturedEnumDrawing::TPicturedEnumDrawing;
  void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) override;

 protected:
  void DrawPicture(Int64 value, TCanvas* canvas, const TRect& box) override;
  Integer PictureWidth(Integer height) override { return height; }
};

class TExtBrushStyleProperty : public TBrushStyleProperty, public IPropertyPreview {
  DECLARE_PROPERTY_EDITOR(TExtBrushStyleProperty)
 public:
  using TBrushStyleProperty::TBrushStyleProperty;
  Integer GetPreviewWidth() override { return 16; }
  void DrawPreview(TCanvas* canvas, const TRect& rect) override;
  void PreviewClick(TMouseButton, const TPoint&) override {}
};

class TPenStyleProperty : public TPicturedEnumDrawing {
  DECLARE_PROPERTY_EDITOR(TPenStyleProperty)
 public:
  using TPicturedEnumDrawing::TPicturedEnumDrawing;
  void GetValues(const TGetStrProc& proc) override;
  void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) override;

 protected:
  void DrawPicture(Int64 value, TCanvas* canvas, const TRect& box) override;
  Integer PictureWidth(Integer height) override { return 2 * height; }
};

class TExtPenStyleProperty : public TPenStyleProperty, public IPropertyPreview {
  DECLARE_PROPERTY_EDITOR(TExtPenStyleProperty)
 public:
  using TPenStyleProperty::TPenStyleProperty;
  Integer GetPreviewWidth() override { return 33; }
  void DrawPreview(TCanvas* canvas, const TRect& rect) override;
  void PreviewClick(TMouseButton, const TPoint&) override {}
};

class TCursorProperty : public TNamedIntegerProperty,
                        public IPropertyListDrawing,
                        public TValuePictureDrawing {
  DECLARE_PROPERTY_EDITOR(TCursorProperty)
 public:
  using TNamedIntegerProperty::TNamedIntegerProperty;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paMultiSelect, paSortList, paRevertable};
  }
  void GetValues(const TGetStrProc& proc) override;

  void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) override;
  void ListMeasureHeight(const String& value, TCanvas* canvas, Integer& height) override;
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;
  void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
  void PropDrawValueRect(const TRect& rect, TRect& pictureRect) override { pictureRect = rect; }

 protected:
  bool ToIdent(Int64 value, String& ident) override;
  bool FromIdent(const String& ident, Int64& value) override;
};

// The pictures of one pictured enumeration class, cut from one bitmap resource.
class TEnumPictureSet {
 public:
  TEnumPictureSet(const String& resourceName, Integer count);
  ~TEnumPictureSet();
  Integer Count() const { return static_cast<Integer>(FPictures.size()); }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  // Draws picture `index` with its transparent colour left out.
  void Draw(TCanvas* canvas, Integer x, Integer y, Integer index) const;

 private:
  std::vector<TBitmap*> FPictures;
  Integer FWidth = 0, FHeight = 0;
};

class TExtEnumProperty : public TEnumProperty,
                         public IPropertyListDrawing,
                         public TValuePictureDrawing,
                         public IPropertyPreview {
  DECLARE_PROPERTY_EDITOR(TExtEnumProperty)
 public:
  using TEnumProperty::TEnumProperty;
  void Initialize() override;
  // The name of the bitmap resource that holds the pictures ("" for none).
  virtual String GetResourceName() { return String(); }
  const TEnumPictureSet* Pictures() const { return FPictures; }
  Int64 ValueFromName(const String& name) override { return TEnumProperty::ValueFromName(name); }

  void ListMeasureWidth(const String&, TCanvas*, Integer&) override {}
  void ListMeasureHeight(const String& value, TCanvas* canvas, Integer& height) override;
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;
  void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
  void PropDrawValueRect(const TRect& rect, TRect& pictureRect) override;
  Integer GetPreviewWidth() override;
  void DrawPreview(TCanvas* canvas, const TRect& rect) override;
  void PreviewClick(TMouseButton, const TPoint&) override {}

 protected:
  // The set shared by all editors of the class, made on first use.
  virtual const TEnumPictureSet* PictureSetOfClass() { return nullptr; }
  const TEnumPictureSet* SharedPictureSet(std::unique_ptr<TEnumPictureSet>& slot);

 private:
  const TEnumPictureSet* FPictures = nullptr;
};

class TExtBooleanProperty : public TExtEnumProperty {
  DECLARE_PROPERTY_EDITOR(TExtBooleanProperty)
 public:
  using TExtEnumProperty::TExtEnumProperty;
  String GetResourceName() override { return "CHECK_IMGS"; }
  // A click on the check picture toggles the value.
  void PreviewClick(TMouseButton button, const TPoint& point) override;

 protected:
  const TEnumPictureSet* PictureSetOfClass() override;
};

class TExtAlignProperty : public TExtEnumProperty {
  DECLARE_PROPERTY_EDITOR(TExtAlignProperty)
 public:
  using TExtEnumProperty::TExtEnumProperty;
  String GetResourceName() override { return "ALIGN_ENUM"; }

 protected:
  const TEnumPictureSet* PictureSetOfClass() override;
};
