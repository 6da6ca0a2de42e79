// Edits with an input mask in the platform's edit-mask syntax:
//
//   mask[;save-literals[;blank]]   e.g. "!99/99/0000;1;_"
//
// Mask characters: L letter, l optional letter, A letter or digit, a
// optional letter or digit, C any character, c optional any character, 0
// digit, 9 optional digit, # optional digit or sign, > upper case from here,
// < lower case, <> no case change, \ the next character is a literal, ! blanks
// of optional characters lead (they are dropped from the front), : and /
// the time and date separators, _ a space; anything else is a literal. The
// second field (1 or 0) says whether Text keeps the literals; the third is
// the character shown in empty places (default '_').
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/stdctrls/StdCtrls.h"

KORVEX_DECLARE_EXCEPTION(EMaskEditError, Exception);

// A parsed edit mask.
class TEditMask {
 public:
  enum TKind { mkLiteral, mkLetter, mkAlnum, mkAny, mkDigit, mkDigitOrSign };
  enum TCaseConv { ccNone, ccUpper, ccLower };
  struct TPos {
    TKind Kind = mkLiteral;
    bool Required = false;
    TCaseConv Case = ccNone;
    char16_t Literal = 0;
  };

  TEditMask() = default;
  explicit TEditMask(const String& mask);
  bool Empty() const { return FPositions.empty(); }
  const std::vector<TPos>& Positions() const { return FPositions; }
  Integer Length() const { return static_cast<Integer>(FPositions.size()); }
  bool SaveLiterals() const { return FSaveLiterals; }
  char16_t Blank() const { return FBlank; }
  bool LeadingBlanks() const { return FLeadingBlanks; }

  bool IsLiteral(Integer pos) const { return pos >= 0 && pos < Length() && FPositions[pos].Kind == mkLiteral; }
  // The character as the position takes it (case converted), or 0 when it
  // does not fit.
  char16_t Accept(Integer pos, char16_t c) const;
  // The next (or previous) position that takes input, from pos on; Length()
  // (or -1) when there is none.
  Integer NextEditable(Integer pos) const;
  Integer PrevEditable(Integer pos) const;

  // The text shown while editing: literals, entered characters and blanks.
  WideString EmptyEditText() const;
  // The edit text for a value (Text form: with or without literals).
  WideString EditTextFromText(const WideString& text) const;
  // The value of an edit text (literals kept or dropped, blanks as spaces).
  WideString TextFromEditText(const WideString& editText) const;
  // The first required position left empty, or -1.
  Integer FirstMissing(const WideString& editText) const;

 private:
  std::vector<TPos> FPositions;
  bool FSaveLiterals = true;
  char16_t FBlank = u'_';
  bool FLeadingBlanks = false;
};

class TCustomMaskEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  explicit TCustomMaskEdit(TComponent* owner);

  const String& EditMask() const { return FEditMask; }
  void SetEditMask(const String& v);
  bool IsMasked() const { return !FMask.Empty(); }
  // The text as shown (with literals and blanks).
  String EditText() const;
  void SetEditText(const String& v);
  // Raises EMaskEditError when a required place is empty.
  virtual void ValidateEdit();
  // Puts back the text the edit had when it got the focus.
  void Reset();

 protected:
  void Dispatch(TMessage& m) override;
  void SetTextInternal(const TCaption& v) override;
  TCaption GetTextInternal() const override;
  void DoEnter() override;
  void DoExit() override;
  // Typing, deleting and pasting under the mask.
  bool MaskKeyPress(char16_t key);
  bool MaskKeyDown(Word key, TShiftState shift);
  void ShowEditText(const WideString& editText, Integer caret);
  WideString CurrentEditText() const;
  String FEditMask;
  TEditMask FMask;
  String FTextOnEnter;
  bool FSettingText = false;
};

class TMaskEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
 public:
  explicit TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner) {}
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterMaskClasses();
