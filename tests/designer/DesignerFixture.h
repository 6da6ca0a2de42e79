// Shared set-up of the designer tests: small designable classes, a
// recorder for the designer's events, a listener of the designer manager,
// and a fixture with a shown form and an inactive designer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/FormDesigner.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"
#include "registry/DesignEnvironment.h"

// A container that accepts child controls and records the messages that reach it.
class TDsnPanel : public TCustomControl {
  DECLARE_CLASS(TDsnPanel, TCustomControl)
 public:
  explicit TDsnPanel(TComponent* owner);
  // Message numbers in arrival order, including any that came before the designer was active.
  std::vector<Cardinal> Seen;
  void Dispatch(TMessage& m) override;
  // Linear search over Seen, so it returns true for any message that arrived at least once.
  bool Saw(Cardinal msg) const;
};

// A windowed control that does not accept children.
class TDsnButton : public TDsnPanel {
  DECLARE_CLASS(TDsnButton, TDsnPanel)
 public:
  explicit TDsnButton(TComponent* owner);
};

// A button that wants the mouse even while designed (a design hit test).
class TDsnHitButton : public TDsnButton {
  DECLARE_CLASS(TDsnHitButton, TDsnButton)
 public:
  explicit TDsnHitButton(TComponent* owner) : TDsnButton(owner) {}
  void Dispatch(TMessage& m) override;
};

// A drawn control with no window handle and no registered properties.
class TDsnLabel : public TGraphicControl {
  DECLARE_CLASS(TDsnLabel, TGraphicControl)
 public:
  explicit TDsnLabel(TComponent* owner) : TGraphicControl(owner) {}
};

// A non-visual component.
class TDsnTimer : public TComponent {
  DECLARE_CLASS(TDsnTimer, TComponent)
 public:
  explicit TDsnTimer(TComponent* owner) : TComponent(owner) {}
  // Registered as a published event, so the designer can list and assign handlers for it.
  TNotifyEvent OnTimer;
};

// A form class with an inherited published method.
class TDsnBaseForm : public TForm {
  DECLARE_CLASS(TDsnBaseForm, TForm)
 public:
  explicit TDsnBaseForm(TComponent* owner) : TForm(owner) {}
  // Registered on the base class, so a TDsnForm offers it as an inherited published method.
  void BaseClick(TObject*) {}
};

// A form class with a published field and published handlers.
class TDsnForm : public TDsnBaseForm {
  DECLARE_CLASS(TDsnForm, TDsnBaseForm)
 public:
  explicit TDsnForm(TComponent* owner) : TDsnBaseForm(owner) {}
  // Published field that stays null until something assigns it.
  TDsnButton* Button1 = nullptr;
  void FormCreate(TObject*) {}
  void Button1Click(TObject*) {}
  void Button1MouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) {}
};

class TDsnFrame : public TFrame {
  DECLARE_CLASS(TDsnFrame, TFrame)
 public:
  explicit TDsnFrame(TComponent* owner) : TFrame(owner) {}
};

// Idempotent: a second call returns at once; it also registers the form designer classes.
void RegisterDesignerTestClasses();

// Records the designer's events and the preset values they arrive with.
class TDsnRecorder : public TObject {
 public:
  // One entry per noted event, in call order, e.g. "KeyDown 65" or "CanRename Panel1 Panel2".
  std::vector<std::string> Log;
  // Answers given back.
  bool Answer = true;
  // Also switches on GetScriptProc's supplied name and ValidateMethod's refusal.
  bool AnswerSet = false;
  // Copied into the handled flag by HandleMessage and ExecuteAction.
  bool Handle = false;
  // The accept value each Decide call received before any answer overwrote it.
  std::vector<bool> Presets;

  void Note(const std::string& s) { Log.push_back(s); }
  // Records the incoming value first, so a test can check the preset even when it replaces it.
  void Decide(bool& accept) {
    Presets.push_back(accept);
    if (AnswerSet) accept = Answer;
  }
  void ActiveChanged(TObject*) { Note("ActiveChanged"); }
  void ThrowOnActiveChanged(TObject*) {
    Note("ActiveChanged");
    throw Exception("Boom in OnActiveChanged");
  }
  void FormClosed(TObject*) { Note("FormClosed"); }
  // With ssDouble in shift and the point 5,6, the entry reads "MouseDown <button> 5,6 double".
  void MouseDown(TObject* sender, TMouseButton button, TShiftState shift, Integer x, Integer y) {
    Note("MouseDown " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y) +
         (shift.Contains(ssDouble) ? " double" : ""));
  }
  void MouseMove(TObject*, TShiftState, Integer x, Integer y) {
    Note("MouseMove " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp(TObject*, TMouseButton button, TShiftState, Integer x, Integer y) {
    Note("MouseUp " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void KeyDown(TObject* sender, Word& key, TShiftState) {
    // " nosender" marks a key event that arrived with a null sender.
    Note("KeyDown " + std::to_string(key) + (sender ? "" : " nosender"));
  }
  void KeyUp(TObject*, Word& key, TShiftState) { Note("KeyUp " + std::to_string(key)); }
  void KeyPress(TObject*, WideChar& key) { Note("KeyPress " + std::to_string(static_cast<int>(key))); }
  void DragOver(TObject* sender, TObject* source, Integer x, Integer y, TDragState, bool& accept) {
    // The preset is logged before accept is overwritten with Answer.
    Note("DragOver " + std::to_string(x) + "," + std::to_string(y) + (accept ? " preset true" : " preset false"));
    accept = Answer;
  }
  void DragDrop(TObject*, TObject*, Integer x, Integer y) {
    Note("DragDrop " + std::to_string(x) + "," + std::to_string(y));
  }
  void HandleMessage(TObject*, TControl*, TMessage& m, bool& handled) {
    // Only left-button presses are logged and decided; for any other message handled is left as it
    // came.
    if (m.Msg == WM_LBUTTONDOWN) {
      Note("HandleControlMessage");
      handled = Handle;
    }
  }
  void ComponentEvent(TObject*, TComponent*, bool& accept) { Decide(accept); }
  void RenameEvent(TObject*, TComponent* component, const String& newName, bool& accept) {
    // A null component is logged as "nil".
    Note("CanRename " + (component ? component->Name() : String("nil")) + " " + newName);
    Decide(accept);
  }
  void Hint(TObject*, TComponent*, String& hint, bool& show) {
    Note("Hint " + hint);
    show = Answer;
  }
  void Notification(TObject*, TPersistent*, TOperation op) { Note(op == opInsert ? "Inserted" : "Removed"); }
  void ExecuteAction(TObject*, TBasicAction*, bool& handled) {
    Note("ExecuteAction");
    handled = Handle;
  }
  void DrawControl(TObject*, TWinControl* control, HDC) { Note("DrawControl " + control->Name()); }
  void ShowMethod(TObject*, const String& name) { Note("ShowMethod " + name); }
  void RenameMethod(TObject*, const String& a, const String& b) { Note("RenameMethod " + a + " " + b); }
  void GetScriptProc(TObject*, TPersistent*, PPropInfo, String& name) {
    // Without AnswerSet the name stays as the caller passed it.
    if (!AnswerSet) return;
    name = "Supplied";
  }
  void SetScriptProc(TObject*, TPersistent*, const String& name, PPropInfo) { Note("SetScriptProc " + name); }
  // Wraps the proposed name, e.g. "Panel1" becomes "<Panel1>".
  void ObjectName(TObject*, TPersistent*, String& name) { name = "<" + name + ">"; }
  void ValidateMethod(TObject*, const String& name, PTypeInfo, bool& accept) {
    // Refuses only "FormCreate", and only when AnswerSet is true; every other name keeps its
    // incoming accept value.
    if (AnswerSet && name == "FormCreate") accept = false;
  }
  void CreateMethod(TObject*, const String& name, PTypeInfo, TMethod& method) {
    // Only logs; the method record is left as it was passed in.
    Note("CreateMethod " + name);
  }
  // Offers exactly one extra name, "Added", to the caller's list.
  void MethodNames(TObject*, PTypeInfo, const TGetStrProc& proc) { proc("Added"); }
};

// Records the designer manager's notifications.
class TDsnListener : public IDesignerListener, public IDesignerHostListener {
 public:
  std::vector<std::string> Log;
  // Components handed out as global components on request.
  std::vector<TComponent*> Globals;
  void ItemDeleted(IDesigner*, TPersistent*) override { Log.push_back("ItemDeleted"); }
  void ItemInserted(IDesigner*, TPersistent*) override { Log.push_back("ItemInserted"); }
  void ItemsModified(IDesigner*) override { Log.push_back("ItemsModified"); }
  void SelectionUpdated(IDesigner*, const TDesignerSelections& s) override {
    Log.push_back("SelectionUpdated " + std::to_string(s.Count()));
    LastSelection = s;
  }
  void DesignerOpened(IDesigner*, bool) override { Log.push_back("DesignerOpened"); }
  void DesignerClosed(IDesigner*, bool) override { Log.push_back("DesignerClosed"); }
  void ActiveDesignerChanged() override { Log.push_back("ActiveDesignerChanged"); }
  // Appends rather than replaces, and reports true only when at least one component was added.
  bool GetGlobalComponents(TComponent*, std::vector<TComponent*>& list) override {
    list.insert(list.end(), Globals.begin(), Globals.end());
    return !Globals.empty();
  }
  void DesignerKeyDown(IDesigner*, Word& key, TShiftState) override {
    Log.push_back("RouteKeyDown " + std::to_string(key));
  }
  void DesignerKeyPress(IDesigner*, WideChar& key) override {
    Log.push_back("RouteKeyPress " + std::to_string(static_cast<int>(key)));
  }
  bool GetWorkspaceOrigin(TPoint& p) override {
    // Without HasOrigin the point is left untouched and false tells the caller there is no origin.
    if (!HasOrigin) return false;
    p = Origin;
    return true;
  }
  // Deliberately does nothing: the name and the flag keep the caller's values.
  void RegisterComponent(TClass, String&, bool&) override {}
  bool HasOrigin = false;
  TPoint Origin;
  TDesignerSelections LastSelection;
  // Counts exact matches only: for the log {"ItemDeleted", "ItemsModified", "ItemDeleted"},
  // Count("ItemDeleted") is 2 and Count("Item") is 0.
  Integer Count(const std::string& what) const {
    Integer n = 0;
    for (const auto& l : Log)
      if (l == what) ++n;
    return n;
  }
};

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A designed control on the form.
  template <class T>
  T* Add(TWinControl* parent, const String& name, Integer left, Integer top, Integer width, Integer height) {
    // Form owns the control and frees it, whatever parent is given.
    auto* c = new T(Form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
  }
  // The class has two listener bases, so the cast picks the IDesignerListener one; TearDown
  // removes the same pointer.
  void Listen() { DesignerManager()->AddListener(static_cast<IDesignerListener*>(&Listener)); }
  // Activates the designer on Form.
  void Activate();
  // Sends a mouse message to a control as the widget set does (client coordinates).
  static void Mouse(TControl* control, Cardinal msg, TPoint p, WPARAM keys = 0) {
    // Perform delivers at once; the point is packed into lParam, and keys carries flags such as
    // MK_LBUTTON.
    control->Perform(msg, keys, PointToLParam(p));
  }

  // Created by SetUp; a test that frees it must set it to null so that TearDown's delete does
  // nothing.
  TDsnForm* Form = nullptr;
  // Created without a target; Activate or an explicit SetTarget gives it one.
  TzFormDesigner* Designer = nullptr;
  TDsnRecorder Rec;
  TDsnListener Listener;
};
