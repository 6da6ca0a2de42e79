// The component palette: TPalettePanel shows the buttons of one palette
// page; TPaletteTab holds the page tabs, the arrow button that disarms and
// a scroller with the panel. Neither keeps an armed state of its own: they
// ask the designer manager to arm, disarm or insert, and mirror its state.
#pragma once

#include <vector>

#include "palette/BtnPanel.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "registry/DesignerManager.h"

class TComponentClassInfo;
class TSpeedButton;
class TDragImageList;

enum TComponentClassDragImage { cdiNone, cdiIcon, cdiIconAndCaption };
PTypeInfo TypeInfo_TComponentClassDragImage();

class TPalettePanel : public TCustomBtnPanel, public IPaletteNotify {
  DECLARE_CLASS(TPalettePanel, TCustomBtnPanel)
 public:
  explicit TPalettePanel(TComponent* owner);
  ~TPalettePanel() override;

  const String& Page() const { return FPage; }
  void SetPage(const String& value);
  TComponentClassDragImage DragImageType() const { return FDragImageType; }
  void SetDragImageType(TComponentClassDragImage value) { FDragImageType = value; }
  // The registry entries of the page's buttons, in button order (not owned).
  const std::vector<TComponentClassInfo*>& Entries() const { return FEntries; }

  // IPaletteNotify
  void ArmedClassChanged() override;
  void RegistryChanged() override;

  void DblClick() override;
  TDragImageList* GetDragImages() override;

 protected:
  void ButtonClick(Integer index, TShiftState shift) override;
  void DrawButtonFace(const TRect& rect, Integer index) override;
  void GetButtonHint(Integer index, String& hint) override;
  void DoStartDrag(TDragObject*& dragObject) override;

 private:
  void CollectButtons();
  String FPage;
  TComponentClassDragImage FDragImageType = cdiIconAndCaption;
  std::vector<TComponentClassInfo*> FEntries;
};

class TPaletteTab : public TTabControl, public IPaletteNotify {
  DECLARE_CLASS(TPaletteTab, TTabControl)
 public:
  // The main window hosts it in its palette band: TPaletteTab(owner) and SetParent.
  explicit TPaletteTab(TComponent* owner);
  ~TPaletteTab() override;

  bool ResetOnChange() const { return FResetOnChange; }
  void SetResetOnChange(bool value) { FResetOnChange = value; }
  bool Flat() const;
  void SetFlat(bool value);
  TDragMode PanelDragMode() const;
  void SetPanelDragMode(TDragMode value);
  TPalettePanel* PalettePanel() const { return FPanel; }
  TSpeedButton* ArrowButton() const { return FArrow; }
  TPageScroller* Scroller() const { return FScroller; }

  // Rebuilds the tabs from the registry's pages, keeping the selected page.
  void BuildTabs();
  // The scroll amount of one step back from scroll position x (arrow size a).
  static Integer BackStep(Integer x, Integer a);

  // IPaletteNotify
  void ArmedClassChanged() override;
  void RegistryChanged() override;

 protected:
  void Change() override;
  void Resize() override;

 private:
  void ArrowClick(TObject* sender);
  // One step of the scroller: 28 pixels forward; back to a button boundary.
  void ScrollerScroll(TObject* sender, TShiftState shift, Integer x, Integer y,
                      TPageScrollerOrientation orientation, Integer& delta);
  void LayoutParts();
  bool FResetOnChange = true;
  TPalettePanel* FPanel = nullptr;
  TSpeedButton* FArrow = nullptr;
  TPageScroller* FScroller = nullptr;
};

void RegisterPaletteClasses();
