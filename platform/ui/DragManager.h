// The drag manager: runs one drag of a control at a time. While dragging it
// holds the mouse capture, asks the control under the cursor whether it
// accepts the source (CM_DRAG), moves the drag image and drops.
#pragma once

#include "platform/ui/Controls.h"

class TDragManager {
 public:
  // Starts dragging control (immediately, or once the mouse moved threshold pixels).
  static void BeginDrag(TControl* control, bool immediate, Integer threshold);
  // Ends the running drag; drop false cancels it.
  static void Finish(bool drop);
  static TControl* SourceControl();
  static TDragObject* Current();
  static bool Active();
  // The cursor the running drag shows (crDefault when none runs).
  static TCursor Cursor();
  // Mouse input while dragging, in screen coordinates.
  static void MouseMove(TPoint screenPos);
  static void MouseUp(TPoint screenPos);
  static void ControlDestroyed(TControl* control);
  static void HideImage(TDragImageList* images);
  static void ShowImage(TDragImageList* images);
};
