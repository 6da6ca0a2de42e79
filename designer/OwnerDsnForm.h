// The windows that hold a root that is not a form while it is designed:
// TOwnerDsnFrom for a frame or another windowed control, and the
// data-module container whose content panel shows a data module's
// components.
#pragma once

#include <functional>

#include "platform/ui/Forms.h"

class IDesigner;

// A transient form owned by the designed root; it always reports a parent,
// so the root's form file never contains it.
class TOwnerDsnFrom : public TForm {
  DECLARE_CLASS(TOwnerDsnFrom, TForm)
 public:
  explicit TOwnerDsnFrom(TComponent* owner);
  bool HasParent() const override { return true; }
  // Called after every change of the form's size.
  std::function<void()> OnResized;

 protected:
  void Resize() override;
};

// The window in which a data module is designed: a form owned by the data
// module whose content panel holds the icons of its components.
class TDataModuleContainer : public TForm {
  DECLARE_CLASS(TDataModuleContainer, TForm)
 public:
  explicit TDataModuleContainer(TComponent* owner);
  bool HasParent() const override { return true; }
  // The windowed control in which the components are shown.
  virtual TWinControl* ContentPanel() const { return FContent; }
  // Takes the designer; a data-module root gives the container its stored
  // design position, size and scroll offset.
  virtual void SetDesigner(IDesigner* designer);
  IDesigner* ContainerDesigner() const { return FDesigner; }

 protected:
  TScrollBox* FContent = nullptr;
  IDesigner* FDesigner = nullptr;
};

// Makes the container for a data module being designed; the data-module
// container of the designer commands installs its own.
using TDataModuleContainerFactory = std::function<TDataModuleContainer*(TComponent* dataModule)>;
void SetDataModuleContainerFactory(TDataModuleContainerFactory factory);
TDataModuleContainer* CreateDataModuleContainer(TComponent* dataModule);

void RegisterDesignerClasses();
