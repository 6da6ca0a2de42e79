// Image indexes (ImageIndex and the like): the value list offers the
// indexes of the image list the component draws from, each drawn with its
// image, and "-1" for none. Without such an image list the property behaves
// as a plain integer.
#pragma once

#include "inspector/OrdinalEditors.h"
#include "inspector/PropDrawing.h"

class TCustomImageList;

class TImageIndexProperty : public TIntegerProperty, public IPropertyListDrawing {
  DECLARE_PROPERTY_EDITOR(TImageIndexProperty)
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() override;
  void GetValues(const TGetStrProc& proc) override;

  void ListMeasureWidth(const String& value, TCanvas* canvas, Integer& width) override;
  void ListMeasureHeight(const String& value, TCanvas* canvas, Integer& height) override;
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;

  // The image list of the first selected object: its own image-list
  // property, else the one of the object it belongs to (the menu of a menu
  // item, the tool bar of a button, the action list of an action, the
  // control that owns a collection item), searched upwards.
  TCustomImageList* Images();
};
