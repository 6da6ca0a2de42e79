// The sprigs of the window controls: controls placed by their parent
// control, windowed controls that take dropped controls, frames with the
// components they own, and the root sprigs of forms, other windowed roots
// and data modules.
#pragma once

#include "objtree/TreeIntf.h"

class TControl;
class TWinControl;

class TControlSprig : public TComponentSprig {
  DECLARE_SPRIG(TControlSprig, TComponentSprig)
 public:
  explicit TControlSprig(TPersistent* item);
  TControl* Control() const;
  bool Hidden() override;
  bool CanDropOn(TSprig* target) override;
  bool DropOn(TSprig*) override { return false; }
};

class TWinControlSprig : public TControlSprig {
  DECLARE_SPRIG(TWinControlSprig, TControlSprig)
 public:
  explicit TWinControlSprig(TPersistent* item);
  bool CanAccept(TSprig* dragged) override;
  bool AcceptDrop(TSprig* dragged) override;
};

class TFrameSprig : public TWinControlSprig {
  DECLARE_SPRIG(TFrameSprig, TWinControlSprig)
 public:
  explicit TFrameSprig(TPersistent* item);
  void FigureChildren() override;
};

class TWinControlRootSprig : public TRootSprig {
  DECLARE_SPRIG(TWinControlRootSprig, TRootSprig)
 public:
  explicit TWinControlRootSprig(TPersistent* item);
  bool CanAccept(TSprig* dragged) override;
  bool AcceptDrop(TSprig* dragged) override;
};

class TCustomFormRootSprig : public TWinControlRootSprig {
  DECLARE_SPRIG(TCustomFormRootSprig, TWinControlRootSprig)
 public:
  explicit TCustomFormRootSprig(TPersistent* item) : TWinControlRootSprig(item) { FImageIndex = 9; }
};

class TDataModuleRootSprig : public TRootSprig {
  DECLARE_SPRIG(TDataModuleRootSprig, TRootSprig)
 public:
  explicit TDataModuleRootSprig(TPersistent* item) : TRootSprig(item) { FImageIndex = 5; }
  bool CanAccept(TSprig* dragged) override;
  bool CanAddClass(TClass componentClass) override;
};

// Whether the control lets other controls be its children at design time.
bool AcceptsControls(const TControl* control);
// Moves the dragged control sprig's control into target; false when it was
// already there or the dragged sprig refuses the target.
bool MoveControlInto(TSprig* target, TWinControl* targetControl, TSprig* dragged);

// Registers the sprig classes by name and the item classes of the
// standard catalogue's node-class list (start-up, once).
void RegisterStandardSprigs();
