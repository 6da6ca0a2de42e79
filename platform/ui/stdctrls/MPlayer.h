// The media player of the "System" palette page: a row of VCR buttons that
// drives a multimedia device. This system has no multimedia device layer:
// the player is a real control with its buttons, properties and events,
// and every device operation fails with an error that says so.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"

KORVEX_DECLARE_EXCEPTION(EMCIDeviceError, Exception);

enum class TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TMPButtonSet = TSet<TMPBtnType>;
PTypeInfo TypeInfo_TMPBtnType();
PTypeInfo TypeInfo_TMPButtonSet();
enum TMPDeviceTypes {
  dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie, dtOther, dtOverlay, dtScanner,
  dtSequencer, dtVCR, dtVideodisc, dtWaveAudio
};
PTypeInfo TypeInfo_TMPDeviceTypes();
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };
using EMPNotify = TEvent<TObject*, TMPBtnType, bool&>;
using EMPPostNotify = TEvent<TObject*, TMPBtnType>;
PTypeInfo TypeInfo_EMPNotify();
PTypeInfo TypeInfo_EMPPostNotify();

inline const TMPButtonSet AllMPButtons{TMPBtnType::btPlay, TMPBtnType::btPause, TMPBtnType::btStop,
                                     TMPBtnType::btNext, TMPBtnType::btPrev,  TMPBtnType::btStep,
                                     TMPBtnType::btBack, TMPBtnType::btRecord, TMPBtnType::btEject};

class TMediaPlayer : public TCustomControl {
  DECLARE_CLASS(TMediaPlayer, TCustomControl)
 public:
  explicit TMediaPlayer(TComponent* owner);
  ~TMediaPlayer() override;

  TMPButtonSet ColoredButtons() const { return FColoredButtons; }
  void SetColoredButtons(TMPButtonSet v);
  TMPButtonSet EnabledButtons() const { return FEnabledButtons; }
  void SetEnabledButtons(TMPButtonSet v);
  TMPButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TMPButtonSet v);
  bool AutoEnable() const { return FAutoEnable; }
  void SetAutoEnable(bool v) { FAutoEnable = v; }
  bool AutoOpen() const { return FAutoOpen; }
  void SetAutoOpen(bool v) { FAutoOpen = v; }
  bool AutoRewind() const { return FAutoRewind; }
  void SetAutoRewind(bool v) { FAutoRewind = v; }
  TMPDeviceTypes DeviceType() const { return FDeviceType; }
  void SetDeviceType(TMPDeviceTypes v) { FDeviceType = v; }
  TWinControl* Display() const { return FDisplay; }
  void SetDisplay(TWinControl* v);
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v) { FFileName = v; }
  bool Shareable() const { return FShareable; }
  void SetShareable(bool v) { FShareable = v; }

  // Run-time state of the (missing) device.
  TMPModes Mode() const { return FMode; }
  Integer Error() const { return FError; }
  const String& ErrorMessage() const { return FErrorMessage; }
  TMPNotifyValues NotifyValue() const { return FNotifyValue; }
  bool Wait() const { return FWait; }
  void SetWait(bool v) { FWait = v; }
  bool Notify() const { return FNotify; }
  void SetNotify(bool v) { FNotify = v; }

  // Device operations: each raises EMCIDeviceError here.
  void Open();
  void Close();
  void Play();
  void Pause();
  void Resume();
  void Stop();
  void Next();
  void Previous();
  void Step();
  void Back();
  void StartRecording();
  void Eject();
  void Rewind();
  void Save();

  // The button under a client point, or -1.
  Integer ButtonAt(TPoint p) const;
  // A person's click on a button: OnClick, the default operation (its
  // failure only recorded in Error/ErrorMessage), OnPostClick.
  void ClickButton(TMPBtnType button);

  EMPNotify OnClick;
  TNotifyEvent OnNotify;
  EMPPostNotify OnPostClick;

  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  [[noreturn]] void DeviceError(const String& operation);
  // The visible buttons with their rectangles.
  std::vector<std::pair<TMPBtnType, TRect>> ButtonRects() const;

  TMPButtonSet FColoredButtons = AllMPButtons;
  TMPButtonSet FEnabledButtons = AllMPButtons;
  TMPButtonSet FVisibleButtons = AllMPButtons;
  bool FAutoEnable = true;
  bool FAutoOpen = false;
  bool FAutoRewind = true;
  TMPDeviceTypes FDeviceType = dtAutoSelect;
  TWinControl* FDisplay = nullptr;
  String FFileName;
  bool FShareable = false;
  TMPModes FMode = mpNotReady;
  Integer FError = 0;
  String FErrorMessage;
  TMPNotifyValues FNotifyValue = nvSuccessful;
  bool FWait = false;
  bool FNotify = false;
  Integer FPressed = -1;
};

void RegisterMPlayerClasses();
