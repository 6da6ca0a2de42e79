/*
 * Registers the test classes' published properties, events, handlers and fields with the runtime
 * class registry, and implements the fixture's set-up and tear-down. TDsnPanel logs every message
 * it dispatches so that tests can ask whether one arrived, and TDsnHitButton answers the design
 * hit test itself. SetUp prepares the application and design environment, registers the classes
 * once, clears queued modal answers, and builds a named, placed form beside a designer that has no
 * target yet. TearDown unhooks the listener before it frees the designer and the form, then drops
 * pending input, modal answers and the armed class, so no test leaves state behind for the next.
 */
#include "DesignerFixture.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"

IMPLEMENT_CLASS(TDsnPanel) {
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption);
  // Font is written to a form file only when IsFontStored returns true.
  b.Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>).StoredBy<&TControl::IsFontStored>();
  b.Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TDsnButton) {}
IMPLEMENT_CLASS(TDsnHitButton) {}
IMPLEMENT_CLASS(TDsnLabel) {}
IMPLEMENT_CLASS(TDsnTimer) {
  b.Prop<&TDsnTimer::OnTimer, &TDsnTimer::OnTimer>("OnTimer", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TDsnBaseForm) { b.Method<&TDsnBaseForm::BaseClick>("BaseClick", TypeInfo_TNotifyEvent); }
IMPLEMENT_CLASS(TDsnForm) {
  b.Field<&TDsnForm::Button1>("Button1");
  b.Method<&TDsnForm::FormCreate>("FormCreate", TypeInfo_TNotifyEvent);
  b.Method<&TDsnForm::Button1Click>("Button1Click", TypeInfo_TNotifyEvent);
  b.Method<&TDsnForm::Button1MouseDown>("Button1MouseDown", TypeInfo_TMouseEvent);
}
IMPLEMENT_CLASS(TDsnFrame) {}

TDsnPanel::TDsnPanel(TComponent* owner) : TCustomControl(owner) {
  // Adding csAcceptsControls lets the designer drop new controls into the panel.
  SetControlStyle(ControlStyle() + csAcceptsControls);
}

void TDsnPanel::Dispatch(TMessage& m) {
  Seen.push_back(m.Msg);
  TCustomControl::Dispatch(m);
}

bool TDsnPanel::Saw(Cardinal msg) const { return std::find(Seen.begin(), Seen.end(), msg) != Seen.end(); }

TDsnButton::TDsnButton(TComponent* owner) : TDsnPanel(owner) {
  // Removing the flag makes inserts aimed at a button land in its parent instead, as the placement
  // test expects.
  SetControlStyle(ControlStyle() - csAcceptsControls);
}

void TDsnHitButton::Dispatch(TMessage& m) {
  // The hit test is logged and answered with 1, and the base Dispatch is never reached for it.
  if (m.Msg == CM_DESIGNHITTEST) {
    Seen.push_back(m.Msg);
    m.Result = 1;
    return;
  }
  TDsnButton::Dispatch(m);
}

void RegisterDesignerTestClasses() {
  // SetUp runs for every test, and the flag keeps the class registration to a single pass per
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TDsnPanel::StaticClass(), TDsnButton::StaticClass(), TDsnHitButton::StaticClass(),
                   TDsnLabel::StaticClass(), TDsnTimer::StaticClass(), TDsnBaseForm::StaticClass(),
                   TDsnForm::StaticClass(), TDsnFrame::StaticClass()});
  RegisterFormDesignerClasses();
}

void DesignerTest::SetUp() {
  Application->Initialize();
  InitDesignEnvironment();
  RegisterDesignerTestClasses();
  ModalSeam::Clear();
  Form = new TDsnForm(nullptr);
  Form->SetName("Form1");
  Form->SetBounds(100, 100, 400, 300);
  Designer = new TzFormDesigner(nullptr);
}

void DesignerTest::TearDown() {
  // The same IDesignerListener pointer that Listen added is removed, so the manager keeps no
  // pointer to the fixture's listener.
  DesignerManager()->RemoveListener(static_cast<IDesignerListener*>(&Listener));
  delete Designer;
  delete Form;
  TestInput::Flush();
  ModalSeam::Clear();
  // Clears any armed class so that the next test starts unarmed.
  DesignerManager()->SetArmedClass(nullptr);
}

void DesignerTest::Activate() {
  Designer->SetTarget(Form);
  Designer->SetActive(true);
}
