/*
 * Keeps the program's clipboard on Qt's system clipboard. Writes made between Open and the
 * matching Close collect in one pending QMimeData, which is handed to the clipboard only when the
 * outermost Close runs; reads see that pending data while it exists. Text and bitmaps map to Qt's
 * plain-text and image types. Any other format must first be registered by name, which gives it a
 * numeric id and a MIME type carrying the percent-encoded name, so another process can recover
 * that name in Formats. The name registry is per process.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <map>

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/qt/QtInternal.h"

IMPLEMENT_CLASS(TClipboard) {}

namespace {
// A function-local static, so the registry exists on first use whatever the order of static
// initialisation.
std::map<Cardinal, String>& Names() {
  static std::map<Cardinal, String> m;
  return m;
}
// Each newly registered name takes the current value and bumps it, so ids never repeat within the
// process.
Cardinal gNextFormat = 0xC000;

// The MIME type that carries a named format between processes.
QString MimeOf(Cardinal format) {
  if (format == CF_TEXT || format == CF_UNICODETEXT) return "text/plain";
  if (format == CF_BITMAP) return "image/png";
  auto it = Names().find(format);
  // Unregistered ids get no MIME type; callers treat the empty string as an unknown format.
  if (it == Names().end()) return QString();
  return "application/x-korvex-format;name=" + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(it->second)));
}

// Data collected while the clipboard is open, owned here until Close hands it over; null while
// closed.
QMimeData* gPending = nullptr;

QClipboard* Board() {
  ws::EnsureApplication();
  return QGuiApplication::clipboard();
}

const QMimeData* Current() {
  // While the clipboard is open, reads see the pending writes, not the system clipboard.
  if (gPending) return gPending;
  return Board()->mimeData();
}
}  // namespace

Cardinal RegisterClipboardFormat(const String& name) {
  // Registering the same name twice returns the first id.
  for (auto& [id, n] : Names())
    if (n == name) return id;
  Cardinal id = gNextFormat++;
  Names()[id] = name;
  return id;
}

String GetClipboardFormatName(Cardinal format) {
  auto it = Names().find(format);
  return it == Names().end() ? String() : it->second;
}

TClipboard* Clipboard() {
  static TClipboard* c = new TClipboard;
  return c;
}

void TClipboard::Open() {
  // Only the outermost Open starts fresh pending data; nested Opens write into the same object.
  if (FOpenRefCount++ == 0) {
    delete gPending;
    gPending = new QMimeData;
  }
}

void TClipboard::Close() {
  // An unbalanced Close is ignored, so the count never goes negative.
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) {
    QMimeData* d = gPending;
    gPending = nullptr;
    Board()->setMimeData(d);  // the clipboard takes ownership
  }
}

void TClipboard::Clear() {
  // While open, only the pending data is emptied, so the empty set replaces the clipboard at
  // Close.
  if (gPending) {
    gPending->clear();
    return;
  }
  Board()->clear();
}

bool TClipboard::HasFormat(Cardinal format) const {
  const QMimeData* d = Current();
  if (!d) return false;
  if (format == CF_TEXT || format == CF_UNICODETEXT) return d->hasText();
  if (format == CF_BITMAP) return d->hasImage();
  QString mime = MimeOf(format);
  return !mime.isEmpty() && d->hasFormat(mime);
}

Integer TClipboard::FormatCount() const {
  const QMimeData* d = Current();
  return d ? static_cast<Integer>(d->formats().size()) : 0;
}

Cardinal TClipboard::Formats(Integer index) const {
  const QMimeData* d = Current();
  if (!d || index < 0 || index >= FormatCount()) return 0;
  QString mime = d->formats()[index];
  if (mime.startsWith("text/")) return CF_TEXT;
  if (mime.startsWith("image/")) return CF_BITMAP;
  for (auto& [id, n] : Names())
    if (MimeOf(id) == mime) return id;
  // A format another process registered: register its name here too.
  int p = static_cast<int>(mime.indexOf("name="));
  // Takes the name after "name=", undoes MimeOf's percent-encoding and registers it, which gives
  // it the same MIME type here, so HasFormat and GetBuffer can then find it.
  if (p >= 0) return RegisterClipboardFormat(QUrl::fromPercentEncoding(mime.mid(p + 5).toUtf8()).toStdString());
  return 0;
}

String TClipboard::AsText() const {
  const QMimeData* d = Current();
  return d ? d->text().toStdString() : String();
}

void TClipboard::SetAsText(const String& text) {
  // Nested inside a caller's Open, the text joins that pending data; otherwise it reaches the
  // clipboard at once.
  const_cast<TClipboard*>(this)->Open();
  gPending->setText(QString::fromStdString(text));
  Close();
}

void TClipboard::SetBuffer(Cardinal format, const void* data, std::size_t size) {
  QString mime = MimeOf(format);
  // Throws before Open, so an unknown format leaves the clipboard untouched.
  if (mime.isEmpty()) throw Exception("Unknown clipboard format");
  Open();
  gPending->setData(mime, QByteArray(static_cast<const char*>(data), static_cast<int>(size)));
  Close();
}

std::vector<Byte> TClipboard::GetBuffer(Cardinal format) const {
  const QMimeData* d = Current();
  QString mime = MimeOf(format);
  if (!d || mime.isEmpty() || !d->hasFormat(mime)) return {};
  QByteArray b = d->data(mime);
  return std::vector<Byte>(b.begin(), b.end());
}

void TClipboard::Assign(TPersistent* source) {
  TBitmap* bmp = dynamic_cast<TBitmap*>(source);
  // For a picture, only a bitmap graphic is used; any other graphic leaves bmp null and falls to
  // the base Assign.
  if (auto* p = dynamic_cast<TPicture*>(source)) bmp = dynamic_cast<TBitmap*>(p->Graphic());
  if (bmp) {
    Open();
    // An empty bitmap gives no image data, yet the Open/Close pair still publishes the empty
    // pending data.
    if (const TImageData* img = bmp->ImageData()) gPending->setImageData(img->Image);
    Close();
    return;
  }
  TPersistent::Assign(source);
}

void TClipboard::AssignTo(TPersistent* dest) const {
  TBitmap* bmp = dynamic_cast<TBitmap*>(dest);
  if (auto* p = dynamic_cast<TPicture*>(dest)) bmp = p->Bitmap();
  const QMimeData* d = Current();
  if (bmp && d && d->hasImage()) {
    QImage img = qvariant_cast<QImage>(d->imageData());
    // Converted to ARGB32, the format the bitmap code works in.
    bmp->MutableImageData()->Image = img.convertToFormat(QImage::Format_ARGB32);
    bmp->SetModified(true);
    return;
  }
  TPersistent::AssignTo(dest);
}
