// A grid of names and values: each row edits one "Name=Value" line of its
// Strings list; the title row names the two columns.
#pragma once

#include <memory>

#include "platform/ui/stdctrls/Grids.h"

enum TDisplayOption { doColumnTitles, doAutoColResize, doKeyColFixed };
using TDisplayOptions = TSet<TDisplayOption>;
PTypeInfo TypeInfo_TDisplayOptions();
inline const TDisplayOptions DisplayOptionsDefault{doColumnTitles, doAutoColResize, doKeyColFixed};
enum TKeyOption { keyEdit, keyAdd, keyDelete, keyUnique };
using TKeyOptions = TSet<TKeyOption>;
PTypeInfo TypeInfo_TKeyOptions();
inline const TGridOptions ValueListOptionsDefault{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                  goColSizing, goEditing, goAlwaysShowEditor, goThumbTracking};

using TGetPickListEvent = TEvent<TObject*, String, TStrings*>;
using TOnValidateEvent = TEvent<TObject*, Integer, Integer, String, String>;
PTypeInfo TypeInfo_TGetPickListEvent();
PTypeInfo TypeInfo_TOnValidateEvent();

class TValueListEditor;

// The editor's lines: every change shows in the grid.
class TValueListStrings : public TStringList {
  DECLARE_CLASS(TValueListStrings, TStringList)
 public:
  explicit TValueListStrings(TValueListEditor* editor) : FEditor(editor) {}

 protected:
  void Changed() override;
  void Changing() override;

 private:
  TValueListEditor* FEditor;
};

class TValueListEditor : public TCustomDrawGrid {
  DECLARE_CLASS(TValueListEditor, TCustomDrawGrid)
 public:
  explicit TValueListEditor(TComponent* owner);
  ~TValueListEditor() override;

  TStrings* Strings() const { return FStrings.get(); }
  void SetStrings(TStrings* v) { FStrings->Assign(v); }
  TStrings* TitleCaptions() const { return FTitleCaptions.get(); }
  void SetTitleCaptions(TStrings* v) { FTitleCaptions->Assign(v); }
  bool IsTitleCaptionsStored() const;
  TDisplayOptions DisplayOptions() const { return FDisplayOptions; }
  void SetDisplayOptions(TDisplayOptions v);
  TKeyOptions KeyOptions() const { return FKeyOptions; }
  void SetKeyOptions(TKeyOptions v) { FKeyOptions = v; }
  Integer DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(Integer v) { FDropDownRows = v; }

  // Names and values by row (row 0 is the title row when titles show).
  String Keys(Integer row) const;
  void SetKeys(Integer row, const String& key);
  String Values(const String& key) const { return FStrings->Values(key); }
  void SetValues(const String& key, const String& value);
  // Adds a line; false when the key exists and keys must be unique.
  bool InsertRow(const String& key, const String& value, bool append);
  void DeleteRow(Integer row);
  // The line of a grid row; -1 for the title row.
  Integer LineOfRow(Integer row) const;

  TNotifyEvent OnEditButtonClick;
  TGetPickListEvent OnGetPickList;
  TNotifyEvent OnStringsChange;
  TNotifyEvent OnStringsChanging;
  TOnValidateEvent OnValidate;

 protected:
  friend class TValueListStrings;
  void DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) override;
  String GetEditText(Integer col, Integer row) override;
  void SetEditText(Integer col, Integer row, const String& value) override;
  bool CanEditShow() const override;
  // A moved row moves its line.
  void RowMoved(Integer from, Integer to) override;
  void BoundsChanged() override;
  void Loaded() override;
  void StringsChanged();
  void AdjustColWidths();
  std::unique_ptr<TValueListStrings> FStrings;
  std::unique_ptr<TStringList> FTitleCaptions;
  TDisplayOptions FDisplayOptions = DisplayOptionsDefault;
  TKeyOptions FKeyOptions;
  Integer FDropDownRows = 8;
  bool FEditingLine = false;
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterValEditClasses();
