// The test seam of everything modal: message boxes, common dialogs, modal
// forms and popup menus. A test queues the answer of the next call; without
// one, a session that nobody can answer (the offscreen platform, or
// SetInteractive(false)) fails loudly instead of blocking.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Graphics.h"

KORVEX_DECLARE_EXCEPTION(EModalNotAnswered, Exception);

struct TModalAnswer {
  // The button: mrOk, mrCancel, mrYes, mrNo, mrAll ... (ID_ values match).
  Integer Result = 1;
  // Open/save dialogs.
  String FileName;
  std::vector<String> Files;
  // Colour dialog.
  TColor Color = 0;
  // Font dialog: the font to choose (nullptr keeps the dialog's font).
  std::shared_ptr<TFont> Font;
  // Find/replace dialogs, input queries.
  String Text;
  String ReplaceText;
  // Print dialog: what the user chose (Copies 0 keeps the dialog's).
  Integer Copies = 0;
  Integer FromPage = 0, ToPage = 0;
  Integer PrintRange = -1;  // a TPrintRange, -1 keeps the dialog's
  bool Collate = false;
  // Popup menus: the caption (without "&") of the item to click, "" for none.
  String MenuItem;
  // Only answer a request of this kind ("" answers any kind).
  String Kind;
};

struct TModalRequest {
  String Kind;  // "MessageBox", "ErrorBox", "OpenDialog", "ShowModal", "PopupMenu" ...
  String Caption;
  String Text;
  Integer Result = 0;
};

namespace ModalSeam {
void Queue(const TModalAnswer& answer);
void QueueResult(Integer result, const String& kind = "");
void QueueFileName(const String& fileName, Integer result = 1);
void QueueColor(TColor color, Integer result = 1);
void QueueMenuItem(const String& caption);
// Takes the next queued answer for a request (recorded in the log); false
// when none is queued for that kind.
bool Take(const String& kind, const String& text, TModalAnswer& answer, const String& caption = "");
// True when an answer for the kind is waiting.
bool Peek(const String& kind);
// Records a request that nobody answered.
void Record(const String& kind, const String& caption, const String& text, Integer result);
// Every request seen since the last Clear, oldest first.
const std::vector<TModalRequest>& Log();
void Clear();
Integer Pending();
// Interactive sessions show real windows when nothing is queued.
void SetInteractive(bool value);
bool IsInteractive();
// Runs a modal loop until done(); in a session nobody can answer it gives
// up after a while and returns false.
bool RunModalLoop(const std::function<bool()>& done, const String& kind, const String& text);
}  // namespace ModalSeam
