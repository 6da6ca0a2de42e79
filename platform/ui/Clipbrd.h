// The clipboard: text and named private formats, shared with every window
// of the process and with other processes through the widget set's
// clipboard. Formats registered by name get the same identity in every
// process that registers that name.
#pragma once

#include <vector>

#include "platform/rtl/Persistent.h"

enum : Cardinal { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };

// A format id (0xC000 and up) for a name; the same name gives the same id.
Cardinal RegisterClipboardFormat(const String& name);
String GetClipboardFormatName(Cardinal format);

class TClipboard : public TPersistent {
  DECLARE_CLASS(TClipboard, TPersistent)
 public:
  // Between Open and Close several formats are put together; outside,
  // every Set... replaces the whole clipboard.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(Cardinal format) const;
  Integer FormatCount() const;
  Cardinal Formats(Integer index) const;
  String AsText() const;
  void SetAsText(const String& text);
  void SetBuffer(Cardinal format, const void* data, std::size_t size);
  std::vector<Byte> GetBuffer(Cardinal format) const;
  // Pictures: a TBitmap (or TPicture holding one) goes in and out as CF_BITMAP.
  void Assign(TPersistent* source) override;

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  Integer FOpenRefCount = 0;
};

TClipboard* Clipboard();
