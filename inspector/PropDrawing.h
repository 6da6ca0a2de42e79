// Optional interfaces through which editors draw their own value cells,
// drop-down list items and previews, and identify component references.
// The inspector asks an editor for them at run time (dynamic_cast).
#pragma once

#include "inspector/PropEdit.h"
#include "platform/ui/Graphics.h"

// Owner-drawn drop-down lists.
class IPropertyListDrawing : public virtual IInterface {
 public:
  virtual void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) = 0;
  virtual void ListMeasureHeight(const String& value, TCanvas* canvas, Integer& height) = 0;
  virtual void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                             bool selected) = 0;
};

// The editor draws the whole name or value cell.
class IPropertyDrawing : public virtual IInterface {
 public:
  virtual void PropDrawName(TCanvas* canvas, const TRect& rect, bool selected) = 0;
  virtual void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) = 0;
};

// The editor draws only a picture part of a cell; the list draws the text beside it.
class IPropertyDrawingRects : public IPropertyDrawing {
 public:
  virtual void PropDrawNameRect(const TRect& rect, TRect& pictureRect) = 0;
  virtual void PropDrawValueRect(const TRect& rect, TRect& pictureRect) = 0;
};

// Editors that paint a picture in their value cell: the name cell is the
// plain name and is a picture rectangle of its own.
class TValuePictureDrawing : public IPropertyDrawingRects {
 public:
  void PropDrawName(TCanvas* canvas, const TRect& rect, bool selected) override;
  void PropDrawNameRect(const TRect& rect, TRect& pictureRect) override { pictureRect = rect; }
};

// The preview area at the left of the value editor.
class IPropertyPreview : public virtual IInterface {
 public:
  virtual Integer GetPreviewWidth() = 0;
  virtual void DrawPreview(TCanvas* canvas, const TRect& rect) = 0;
  virtual void PreviewClick(TMouseButton button, const TPoint& point) = 0;
};

// Component reference rows.
class IReferenceProperty : public virtual IInterface {
 public:
  virtual TComponent* GetComponentReference() = 0;
};

// The default drawing: text at (left + 1, top + 1) clipped to the rectangle.
void DefaultDrawText(TCanvas* canvas, const TRect& rect, const String& text);

// Default list drawing: measures leave the sizes alone, items are plain text.
class TDefaultListDrawing : public IPropertyListDrawing {
 public:
  void ListMeasureWidth(const String&, TCanvas*, Integer&) override {}
  void ListMeasureHeight(const String&, TCanvas*, Integer&) override {}
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect, bool) override {
    DefaultDrawText(canvas, rect, value);
  }
};
