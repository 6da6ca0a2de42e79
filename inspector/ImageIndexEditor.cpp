#include "inspector/ImageIndexEditor.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ImgList.h"

IMPLEMENT_PROPERTY_EDITOR(TImageIndexProperty)

namespace {

// How far up the search for an image list goes (a menu item deep in its
// menu, a button on a tool bar, a collection item of a control).
constexpr Integer MaxSearchDepth = 8;

// The image-list properties that serve an index property, in the order asked.
std::vector<const char*> ImageListNames(const String& indexName) {
  if (AsciiSameText(indexName, "StateIndex")) return {"StateImages", "Images"};
  return {"Images", "SmallImages"};
}

TCustomImageList* OwnImageList(const TObject* object, const std::vector<const char*>& names) {
  for (const char* name : names) {
    PPropInfo info = GetPropInfo(object, name);
    if (!info || info->PropType()->Kind != tkClass) continue;
    if (auto* images = dynamic_cast<TCustomImageList*>(GetObjectProp(object, info))) return images;
  }
  return nullptr;
}

// The object a persistent belongs to, one step up.
TPersistent* OneStepUp(TPersistent* object) {
  if (auto* component = dynamic_cast<TComponent*>(object))
    if (TComponent* parent = component->GetParentComponent()) return parent;
  return object->GetOwner();
}

}  // namespace

TCustomImageList* TImageIndexProperty::Images() {
  std::vector<const char*> names = ImageListNames(GetName());
  TPersistent* object = dynamic_cast<TPersistent*>(GetComponent(0));
  for (Integer depth = 0; object && depth < MaxSearchDepth; ++depth) {
    if (TCustomImageList* images = OwnImageList(object, names)) return images;
    object = OneStepUp(object);
  }
  return nullptr;
}

TPropertyAttributes TImageIndexProperty::GetAttributes() {
  TPropertyAttributes result = TIntegerProperty::GetAttributes();
  if (Images()) result += TPropertyAttributes{paValueList};
  return result;
}

void TImageIndexProperty::GetValues(const TGetStrProc& proc) {
  TCustomImageList* images = Images();
  if (!images) return;
  proc("-1");
  for (Integer i = 0; i < images->Count(); ++i) proc(IntToStr(i));
}

void TImageIndexProperty::ListMeasureWidth(const String&, TCanvas*, Integer& width) {
  if (TCustomImageList* images = Images()) width += images->Width() + 4;
}

void TImageIndexProperty::ListMeasureHeight(const String&, TCanvas*, Integer& height) {
  if (TCustomImageList* images = Images()) height = std::max(height, images->Height() + 2);
}

// The image at (left + 2), vertically centred; the index right of it.
void TImageIndexProperty::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                                        bool) {
  TCustomImageList* images = Images();
  if (!images) return DefaultDrawText(canvas, rect, value);
  canvas->FillRect(rect);
  Integer index = StrToIntDef(value, -1);
  if (index >= 0 && index < images->Count())
    images->Draw(canvas, rect.Left + 2, rect.Top + (rect.Height() - images->Height()) / 2, index);
  DefaultDrawText(canvas, Rect(rect.Left + images->Width() + 3, rect.Top, rect.Right, rect.Bottom),
                  value);
}
