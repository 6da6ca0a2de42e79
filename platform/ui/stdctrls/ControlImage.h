// Pictures of windowed controls as they look on screen: a form with the
// caption, border and menu bar the UI layer draws for it, and every child.
#pragma once

#include <memory>

#include "platform/rtl/Types.h"

class TBitmap;
class TWinControl;

// The control's window as it is painted now (its handle is created when
// needed); the bitmap is the size of the window, non-client band included.
std::unique_ptr<TBitmap> GrabControlImage(TWinControl* control);

// What the window system shows of the control's window now, as last
// painted: nothing is painted anew, so a part that was never repainted
// after a change still shows the old state.
std::unique_ptr<TBitmap> GrabScreenImage(TWinControl* control);

// Writes the bitmap as a PNG file; raises EFCreateError when it cannot.
void SaveBitmapAsPng(TBitmap* bitmap, const String& fileName);
