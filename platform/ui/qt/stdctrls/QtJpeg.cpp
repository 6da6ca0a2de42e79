// TJPEGImage on Qt's image codecs.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/stdctrls/Jpeg.h"

IMPLEMENT_CLASS(TJPEGImage) {}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

// Handles three kinds of source: null clears the picture, another JPEG is copied, and any other
// graphic with image data is re-encoded. Everything else goes to the base class.
void TJPEGImage::Assign(TPersistent* source) {
  if (!source) {
    FData.clear();
    FImage.reset();
    Changed();
    return;
  }
  if (auto* j = dynamic_cast<TJPEGImage*>(source)) {
    // Assigning to itself would clear FImage before copying it.
    if (j == this) return;
    FData = j->FData;
    FImage.reset();
    // A deep copy, so the two pictures never share decoded pixels.
    if (j->FImage) FImage = std::make_unique<TImageData>(*j->FImage);
    FGrayscale = j->FGrayscale;
    FCompressionQuality = j->FCompressionQuality;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    const TImageData* d = g->ImageData();
    FData.clear();
    FImage.reset();
    if (d && !d->Image.isNull()) {
      QByteArray bytes;
      QBuffer buf(&bytes);
      buf.open(QIODevice::WriteOnly);
      // Encoding at the current quality and then decoding makes the shown image carry the same
      // compression loss as the stored bytes.
      d->Image.convertToFormat(QImage::Format_RGB32).save(&buf, "JPEG", FCompressionQuality);
      FData.assign(bytes.begin(), bytes.end());
      Decode();
    }
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

bool TJPEGImage::Empty() const { return !FImage || FImage->Image.isNull(); }
Integer TJPEGImage::Width() const { return FImage ? FImage->Image.width() : 0; }
Integer TJPEGImage::Height() const { return FImage ? FImage->Image.height() : 0; }

void TJPEGImage::SetGrayscale(bool v) {
  if (FGrayscale == v) return;
  FGrayscale = v;
  // The kept JPEG bytes are decoded again in the new color mode.
  Decode();
  Changed();
}

// Bytes that are no JPEG file leave the picture empty (and are kept).
void TJPEGImage::Decode() {
  FImage.reset();
  if (FData.empty()) return;
  QImage img;
  QByteArray bytes(reinterpret_cast<const char*>(FData.data()), static_cast<int>(FData.size()));
  // Falls back to any format Qt detects, so other picture bytes still display.
  if (!img.loadFromData(bytes, "JPEG") && !img.loadFromData(bytes)) return;
  FImage = std::make_unique<TImageData>();
  // Grayscale goes through an 8-bit gray format and is then widened, so Draw and ImageData always
  // see ARGB32.
  FImage->Image = img.convertToFormat(FGrayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB32)
                      .convertToFormat(QImage::Format_ARGB32);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  // Takes everything from the current position to the end of the stream.
  Int64 n = stream.Size() - stream.Position();
  FData.resize(static_cast<std::size_t>(n));
  if (n) stream.ReadBuffer(FData.data(), n);
  Decode();
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

void TJPEGImage::ReadData(TStream& stream) {
  Integer size = 0;
  // The data starts with a 4-byte length. A negative length, or one longer than the rest of the
  // stream, is rejected before any allocation.
  stream.ReadBuffer(&size, 4);
  if (size < 0 || size > stream.Size() - stream.Position()) throw EInvalidGraphic("Invalid JPEG image data");
  FData.resize(static_cast<std::size_t>(size));
  if (size) stream.ReadBuffer(FData.data(), size);
  Decode();
  Changed();
}

// Writes the same length-prefixed layout that ReadData expects.
void TJPEGImage::WriteData(TStream& stream) {
  Integer size = static_cast<Integer>(FData.size());
  stream.WriteBuffer(&size, 4);
  if (size) stream.WriteBuffer(FData.data(), size);
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  HDC dc = canvas->Handle();
  if (QPainter* p = dc->P()) p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), FImage->Image);
}

const TImageData* TJPEGImage::ImageData() const { return Empty() ? nullptr : FImage.get(); }

// Runs only once and registers both the "jpeg" and "jpg" extensions for the class.
void RegisterJpegClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClass(TJPEGImage::StaticClass());
  TPicture::RegisterFileFormat("jpeg", "JPEG Image File", TJPEGImage::StaticClass());
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", TJPEGImage::StaticClass());
}
