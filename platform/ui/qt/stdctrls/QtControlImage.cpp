/*
 * Captures a control's pixels into a new bitmap and writes a bitmap's image to a PNG file.
 * GrabControlImage has the widget paint itself offscreen through grab, while GrabScreenImage
 * copies whatever the screen shows over the control's rectangle in its top-level window. Both
 * create the control's handle first. Both return an empty bitmap when no widget or screen is
 * found, and otherwise store an ARGB32 image and mark the bitmap modified.
 */
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/stdctrls/ControlImage.h"

std::unique_ptr<TBitmap> GrabControlImage(TWinControl* control) {
  auto bitmap = std::make_unique<TBitmap>();
  // The handle must exist before Lookup can map it to a window.
  control->HandleNeeded();
  ws::TWindow* window = ws::Lookup(control->Handle());
  if (!window || !window->Widget) return bitmap;
  // grab() paints the widget and its children as the window system would,
  // including the non-client band that the layer paints into the widget.
  QImage image = window->Widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  bitmap->MutableImageData()->Image = image;
  bitmap->SetModified(true);
  return bitmap;
}

std::unique_ptr<TBitmap> GrabScreenImage(TWinControl* control) {
  auto bitmap = std::make_unique<TBitmap>();
  control->HandleNeeded();
  ws::TWindow* window = ws::Lookup(control->Handle());
  if (!window || !window->Widget) return bitmap;
  QWidget* widget = window->Widget;
  QWidget* top = widget->window();
  if (!top->screen()) return bitmap;
  // grabWindow takes coordinates relative to the top-level window, so the widget's origin is
  // mapped into it.
  QPoint o = widget->mapTo(top, QPoint(0, 0));
  QPixmap shown =
      top->screen()->grabWindow(top->winId(), o.x(), o.y(), widget->width(), widget->height());
  bitmap->MutableImageData()->Image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
  bitmap->SetModified(true);
  return bitmap;
}

void SaveBitmapAsPng(TBitmap* bitmap, const String& fileName) {
  // A null bitmap, or one without image data, fails like a failed save.
  const TImageData* data = bitmap ? bitmap->ImageData() : nullptr;
  if (!data || !data->Image.save(QString::fromStdString(fileName), "PNG"))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}
