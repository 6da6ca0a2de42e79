// The OLE container of the "System" palette page. This system has no OLE:
// the container is a real control with the platform's properties and the
// verb operations its component editor asks for; it keeps the object data
// of a form file to write it back unchanged, shows a picture that says what
// it holds, and every operation that needs OLE fails with an error that
// says so.
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"

KORVEX_DECLARE_EXCEPTION(EOleError, Exception);

enum TAutoActivate { aaManual, aaGetFocus, aaDoubleClick };
PTypeInfo TypeInfo_TAutoActivate();
enum TSizeMode { smClip, smCenter, smScale, smStretch, smAutoSize };
PTypeInfo TypeInfo_TSizeMode();
enum TObjectState { osEmpty, osLoaded, osRunning, osOpen, osInPlaceActive, osUIActive };
using TObjectMoveEvent = TEvent<TObject*, const TRect&>;
PTypeInfo TypeInfo_TObjectMoveEvent();

class TOleContainer : public TCustomControl {
  DECLARE_CLASS(TOleContainer, TCustomControl)
 public:
  explicit TOleContainer(TComponent* owner);
  ~TOleContainer() override;

  bool AllowActiveDoc() const { return FAllowActiveDoc; }
  void SetAllowActiveDoc(bool v) { FAllowActiveDoc = v; }
  bool AllowInPlace() const { return FAllowInPlace; }
  void SetAllowInPlace(bool v) { FAllowInPlace = v; }
  TAutoActivate AutoActivate() const { return FAutoActivate; }
  void SetAutoActivate(TAutoActivate v) { FAutoActivate = v; }
  bool AutoVerbMenu() const { return FAutoVerbMenu; }
  void SetAutoVerbMenu(bool v) { FAutoVerbMenu = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool OldStreamFormat() const { return FOldStreamFormat; }
  void SetOldStreamFormat(bool v) { FOldStreamFormat = v; }
  TSizeMode SizeMode() const { return FSizeMode; }
  void SetSizeMode(TSizeMode v);

  // ---- The object: kept as the bytes a form file gave.
  TObjectState State() const { return FData.empty() ? osEmpty : osLoaded; }
  bool HasObject() const { return !FData.empty(); }
  const std::vector<Byte>& ObjectData() const { return FData; }
  // The object's verbs (none without OLE).
  const std::vector<String>& ObjectVerbs() const { return FVerbs; }
  bool CanPaste() const { return false; }
  // Why the last operation failed, "" when none did.
  const String& LastError() const { return FLastError; }

  // The container operations; each that needs OLE raises EOleError.
  bool InsertObjectDialog();
  bool PasteSpecialDialog();
  void Copy();
  void DestroyObject();
  void ObjectPropertiesDialog();
  void DoVerb(Integer verb);
  void CreateObject(const String& oleClassName, bool iconic);
  void CreateObjectFromFile(const String& fileName, bool iconic);
  void CreateLinkToFile(const String& fileName, bool iconic);
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);
  void Close();

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TObjectMoveEvent OnObjectMove;

  void DefineProperties(TFiler* filer) override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  [[noreturn]] void OleNotAvailable(const String& operation);

  bool FAllowActiveDoc = true;
  bool FAllowInPlace = true;
  TAutoActivate FAutoActivate = aaDoubleClick;
  bool FAutoVerbMenu = true;
  TBorderStyle FBorderStyle = bsSingle;
  bool FOldStreamFormat = false;
  TSizeMode FSizeMode = smClip;
  std::vector<Byte> FData;
  std::vector<String> FVerbs;
  String FLastError;
};

void RegisterOleCtnrsClasses();
