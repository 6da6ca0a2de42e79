// Small control classes for the UI layer's tests: a container panel, a
// graphic control, a native edit box and a form class with published
// fields and handlers.
#pragma once

#include <vector>

#include "platform/ui/Forms.h"

class TTestPanel : public TCustomControl {
  DECLARE_CLASS(TTestPanel, TCustomControl)
 public:
  explicit TTestPanel(TComponent* owner);
  Integer Paints = 0;
  std::vector<Cardinal> Seen;  // message numbers that reached Dispatch

 protected:
  void Paint() override;
  void Dispatch(TMessage& m) override;
};

class TTestGraphic : public TGraphicControl {
  DECLARE_CLASS(TTestGraphic, TGraphicControl)
 public:
  explicit TTestGraphic(TComponent* owner);
  Integer Paints = 0;
  TColor FillColor = clRed;

 protected:
  void Paint() override;
};

// A single-line edit on the widget set's native edit window.
class TTestEdit : public TWinControl {
  DECLARE_CLASS(TTestEdit, TWinControl)
 public:
  explicit TTestEdit(TComponent* owner);

 protected:
  void CreateParams(TCreateParams& params) override;
};

// A designer hook that records and (optionally) consumes messages.
class TTestDesigner : public IDesignerHook {
 public:
  explicit TTestDesigner(TCustomForm* form) : FForm(form) {}
  bool ConsumeMouse = true;
  bool ConsumeKeys = true;
  struct Seen {
    TControl* Sender;
    Cardinal Msg;
    TPoint Pos;
  };
  std::vector<Seen> Messages;
  bool IsDesignMsg(TControl* sender, TMessage& m) override {
    Messages.push_back({sender, m.Msg, LParamToPoint(m.LParam)});
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) return ConsumeMouse;
    if (m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST) return ConsumeKeys;
    return false;
  }
  bool SawMessage(TControl* sender, Cardinal msg) const {
    for (const auto& s : Messages)
      if (s.Sender == sender && s.Msg == msg) return true;
    return false;
  }
  void PaintGrid() override { ++GridPaints; }
  String UniqueName(const String& base) override { return base + "1"; }
  TComponent* GetRoot() override { return FForm; }
  TCustomForm* GetForm() const override { return FForm; }
  void SetForm(TCustomForm* f) override { FForm = f; }
  bool GetIsControl() const override { return false; }
  void SetIsControl(bool) override {}
  void Modified() override { ++ModifiedCount; }
  void Notification(TPersistent* c, TOperation op) override { Notices.push_back({c, op}); }
  std::vector<std::pair<TPersistent*, TOperation>> Notices;
  Integer NoticeCount(TPersistent* c, TOperation op) const {
    Integer n = 0;
    for (const auto& e : Notices) n += e.first == c && e.second == op;
    return n;
  }
  void ValidateRename(TComponent*, const String&, const String& newName) override {
    if (newName == "Forbidden") throw EComponentError("Can not change name of the component");
  }
  Integer GridPaints = 0;
  Integer ModifiedCount = 0;

 private:
  TCustomForm* FForm;
};

// Registers the test classes for streaming.
void RegisterTestControls();

// The text form of a root and everything it owns.
String FormText(TComponent* root);
// Reads a text form into root (reader errors are raised).
void ReadFormText(const String& dfm, TComponent* root);
