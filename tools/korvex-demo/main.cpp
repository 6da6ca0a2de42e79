// korvex-demo: a small program on the UI layer. A form with a main menu and
// a popup menu bound to actions, nested aligned containers, an edit box, a
// timer driving the status line and a modal About dialog.
//
//   korvex-demo [--about] [--popup] [--quit-after MS]
//
// --about opens the modal dialog right after start, --popup the popup menu
// (for screenshots);
// --quit-after ends the program after the given time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"

namespace {

// A panel with a raised bevel and a centred caption.
class TDemoPanel : public TCustomControl {
 public:
  // Accepts child controls, so other panels, labels and the edit box can be placed inside it. It
  // is opaque because Paint fills the whole client area.
  explicit TDemoPanel(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
    SetParentColor(false);
    SetColor(clBtnFace);
  }
  // Selects the edge Paint draws: a sunken outer edge for the status line, a raised inner edge
  // otherwise.
  bool Sunken = false;
  // Passed to DrawText unchanged. The status line switches it to left-aligned, so its text starts
  // at the 6-pixel margin that Paint leaves.
  Cardinal TextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

 protected:
  void Paint() override {
    TRect r = GetClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    DrawEdge(Canvas(), r, Sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    // With a clear brush the caption is drawn over the filled face without painting its own
    // background box.
    Canvas()->Brush()->SetStyle(bsClear);
    // Six pixels off each side keep left- or right-aligned captions clear of the bevel. A 160-wide
    // panel leaves 148 pixels for text.
    r.Left += 6;
    r.Right -= 6;
    Canvas()->DrawText(Caption(), r, TextFlags);
  }
};

// A push button drawn by itself; a modal result closes its form.
class TDemoButton : public TCustomControl {
 public:
  explicit TDemoButton(TComponent* owner) : TCustomControl(owner) {
    SetParentColor(false);
    SetColor(clBtnFace);
    // 75 by 25 is only the default; the About button and the dialog's OK button set their own
    // bounds.
    SetBounds(0, 0, 75, 25);
  }
  // mrNone leaves the form open; any other value is passed to the parent form on each click.
  TModalResult ModalResult = mrNone;
  void Click() override {
    // The base call comes first, so OnClick handlers such as the About action run before the form
    // receives the modal result.
    TCustomControl::Click();
    if (ModalResult != mrNone)
      if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(ModalResult);
  }

 protected:
  void MouseDown(TMouseButton b, TShiftState s, Integer x, Integer y) override {
    // FDown only selects the edge Paint draws. The base call keeps the mouse handling that leads
    // on to Click.
    FDown = true;
    Invalidate();
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, Integer x, Integer y) override {
    FDown = false;
    Invalidate();
    TCustomControl::MouseUp(b, s, x, y);
  }
  void Paint() override {
    TRect r = GetClientRect();
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(r);
    DrawEdge(Canvas(), r, FDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  bool FDown = false;
};

// A caption without a window of its own.
class TDemoLabel : public TGraphicControl {
 public:
  // 120 by 16 is only a default; every label in this program gets its bounds right after creation.
  explicit TDemoLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 120, 16); }

 protected:
  void Paint() override {
    TRect r = GetClientRect();
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->DrawText(Caption(), r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
};

// A colour sample that cycles its colour when clicked.
class TDemoSwatch : public TGraphicControl {
 public:
  explicit TDemoSwatch(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 60, 60); }
  // The colour Paint uses for the rounded rectangle. ColorExecute replaces it and repaints.
  TColor Fill = clTeal;

 protected:
  void Paint() override {
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Brush()->SetColor(Fill);
    // Draws over the whole control with a black outline; the two 12s set how round the corners
    // are.
    Canvas()->RoundRect(0, 0, Width(), Height(), 12, 12);
  }
};

class TDemoEdit : public TWinControl, public TEditWindowTarget {
 public:
  explicit TDemoEdit(TComponent* owner) : TWinControl(owner), TEditWindowTarget(this) {
    SetBounds(0, 0, 200, 21);
    SetTabStop(true);
  }

 protected:
  void CreateParams(TCreateParams& p) override {
    TWinControl::CreateParams(p);
    // The native window is made from the system EDIT class, so text entry, selection and the caret
    // come from that control; this class has no Paint of its own.
    p.WinClassName = "EDIT";
  }
};

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetCaption("Korvex UI demo");
    SetBounds(100, 60, 680, 460);
    // poDesigned keeps the position given to SetBounds instead of moving the form.
    SetPosition(poDesigned);

    // Actions, menus and the popup menu.
    Actions = new TActionList(this);
    // Each action carries its caption, shortcut and handler. The menu items that AddItem creates
    // take all three from the action.
    ActNew = AddAction("&New", ShortCut('N', TShiftState{ssCtrl}), MakeMethod<&TDemoForm::NewExecute>(this));
    ActAbout = AddAction("&About...", ShortCut(VK_F1, {}), MakeMethod<&TDemoForm::AboutExecute>(this));
    // A shortcut of 0 means Exit has no key and is reached only through the File menu.
    ActExit = AddAction("E&xit", 0, MakeMethod<&TDemoForm::ExitExecute>(this));
    ActColor = AddAction("Next &colour", ShortCut('K', TShiftState{ssCtrl}), MakeMethod<&TDemoForm::ColorExecute>(this));
    // The casts give the initializer list a single element type. The order here fixes indices 0 to
    // 3 used below: cut, copy, paste, select all.
    for (TEditAction* a : {static_cast<TEditAction*>(new TEditCut(this)), static_cast<TEditAction*>(new TEditCopy(this)),
                           static_cast<TEditAction*>(new TEditPaste(this)), static_cast<TEditAction*>(new TEditSelectAll(this))}) {
      a->SetActionList(Actions);
      EditActions.push_back(a);
    }
    EditActions[0]->SetCaption("Cu&t");
    EditActions[0]->SetShortCut(ShortCut('X', TShiftState{ssCtrl}));
    EditActions[1]->SetCaption("&Copy");
    EditActions[1]->SetShortCut(ShortCut('C', TShiftState{ssCtrl}));
    EditActions[2]->SetCaption("&Paste");
    EditActions[2]->SetShortCut(ShortCut('V', TShiftState{ssCtrl}));
    EditActions[3]->SetCaption("Select &All");
    EditActions[3]->SetShortCut(ShortCut('A', TShiftState{ssCtrl}));

    // Every menu item is created with the form as owner. AddSubMenu returns its item so that
    // actions can be added under it.
    auto* main = new TMainMenu(this);
    TMenuItem* file = AddSubMenu(main->Items(), "&File");
    AddItem(file, ActNew);
    AddLine(file);
    AddItem(file, ActExit);
    TMenuItem* edit = AddSubMenu(main->Items(), "&Edit");
    for (TEditAction* a : EditActions) AddItem(edit, a);
    TMenuItem* view = AddSubMenu(main->Items(), "&View");
    AddItem(view, ActColor);
    TMenuItem* help = AddSubMenu(main->Items(), "&Help");
    AddItem(help, ActAbout);
    SetMenu(main);

    Popup = new TPopupMenu(this);
    // The popup reuses ActColor and ActAbout, so the popup, the main menu and the shortcuts all
    // run the same handlers.
    AddItem(Popup->Items(), ActColor);
    AddLine(Popup->Items());
    AddItem(Popup->Items(), ActAbout);

    // Nested aligned containers.
    auto* tools = Panel(this, alTop, 34, "");
    ToolLabel = new TDemoLabel(this);
    ToolLabel->SetParent(tools);
    ToolLabel->SetBounds(10, 9, 300, 16);
    ToolLabel->SetCaption("Tool bar: aligned to the top");
    // Kept as a field because TimerTick and AboutExecute both write its caption.
    Status = Panel(this, alBottom, 22, "");
    Status->Sunken = true;
    Status->TextFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    auto* side = Panel(this, alLeft, 160, "");
    side->SetWidth(160);
    auto* sideTop = Panel(side, alTop, 60, "Left: alTop");
    sideTop->SetColor(clMoneyGreen);
    // Size 0 gives 100 by 100 inside Panel; alClient then replaces that with the space below
    // sideTop.
    auto* sideClient = Panel(side, alClient, 0, "Left: alClient");
    sideClient->SetColor(clSkyBlue);
    sideClient->SetPopupMenu(Popup);
    auto* client = Panel(this, alClient, 0, "");
    client->SetColor(clWindow);
    client->SetPopupMenu(Popup);
    auto* label = new TDemoLabel(this);
    label->SetParent(client);
    label->SetBounds(16, 14, 300, 16);
    label->SetCaption("Type here (Edit menu acts on it):");
    Edit = new TDemoEdit(this);
    Edit->SetParent(client);
    Edit->SetBounds(16, 34, 300, 22);
    // Anchored on the left and right, the edit box widens and narrows with the client panel.
    Edit->SetAnchors(TAnchors{akLeft, akTop, akRight});
    Edit->SetText("Hello from the Korvex UI layer");
    Swatch = new TDemoSwatch(this);
    Swatch->SetParent(client);
    Swatch->SetBounds(16, 72, 60, 60);
    // Clicking the swatch runs the same handler as the Next colour menu item and Ctrl+K.
    Swatch->OnClick = ActColor->OnExecute;
    auto* note = new TDemoLabel(this);
    note->SetParent(client);
    note->SetBounds(90, 94, 320, 16);
    note->SetCaption("Right-click for the popup menu");
    auto* corner = Panel(client, alNone, 0, "Anchored right/bottom");
    // Places the panel 10 pixels from the client panel's right and bottom edges, using the client
    // size at this point. For example, 500 by 400 gives left 310 and top 340. The right and bottom
    // anchors then keep those distances.
    corner->SetBounds(client->ClientWidth() - 190, client->ClientHeight() - 60, 180, 50);
    corner->SetAnchors(TAnchors{akRight, akBottom});
    corner->SetColor(clCream);
    auto* about = new TDemoButton(this);
    about->SetParent(client);
    about->SetBounds(16, 150, 100, 26);
    about->SetCaption("About...");
    // Runs the same handler as the Help menu item and F1.
    about->OnClick = ActAbout->OnExecute;

    Timer = new TTimer(this);
    Timer->SetInterval(500);
    Timer->OnTimer.SetMethod(MakeMethod<&TDemoForm::TimerTick>(this));
    // One direct call fills the status line before the first tick arrives, which leaves Ticks at
    // 1.
    TimerTick(this);
  }

  // Size sets both width and height, and 0 means 100 by 100. Only the dimension the alignment
  // leaves free matters, such as the tool bar's 34-pixel height. Panels aligned alClient or placed
  // later by SetBounds ignore it.
  TDemoPanel* Panel(TWinControl* parent, TAlign align, Integer size, const String& caption) {
    auto* p = new TDemoPanel(this);
    p->SetParent(parent);
    p->SetBounds(0, 0, size ? size : 100, size ? size : 100);
    p->SetAlign(align);
    p->SetCaption(caption);
    return p;
  }

  // Every action is added to Actions, so Actions must exist before the first call, as the
  // constructor ensures.
  TAction* AddAction(const String& caption, TShortCut sc, TMethod handler) {
    auto* a = new TAction(this);
    a->SetCaption(caption);
    a->SetShortCut(sc);
    a->OnExecute.SetMethod(handler);
    a->SetActionList(Actions);
    return a;
  }
  TMenuItem* AddSubMenu(TMenuItem* parent, const String& caption) {
    auto* i = new TMenuItem(this);
    i->SetCaption(caption);
    parent->Add(i);
    return i;
  }
  void AddItem(TMenuItem* parent, TBasicAction* action) {
    auto* i = new TMenuItem(this);
    i->SetAction(action);
    parent->Add(i);
  }
  void AddLine(TMenuItem* parent) {
    auto* i = new TMenuItem(this);
    // A caption of a single hyphen makes the item a separator line.
    i->SetCaption("-");
    parent->Add(i);
  }

  void NewExecute(TObject*) { Edit->SetText(""); }
  void ExitExecute(TObject*) { Close(); }
  void ColorExecute(TObject*) {
    static const TColor colours[] = {clTeal, clMaroon, clNavy, clOlive, clPurple};
    // ColorIndex is incremented before it is read. The first call therefore gives clMaroon (index
    // 1), and the fifth wraps to clTeal (5 % 5 = 0), the swatch's starting colour.
    Swatch->Fill = colours[++ColorIndex % 5];
    Swatch->Invalidate();
  }
  void AboutExecute(TObject*) {
    // A form on the stack with no owner. Its labels and button are created with the dialog as
    // owner and parent, and the dialog goes out of scope when this method returns.
    TForm about(nullptr);
    about.SetBorderStyle(bsDialog);
    about.SetCaption("About Korvex UI demo");
    about.SetPosition(poMainFormCenter);
    about.SetClientSize(300, 130);
    auto* text = new TDemoLabel(&about);
    text->SetParent(&about);
    text->SetBounds(20, 20, 260, 16);
    text->SetCaption("Controls, forms and messages on Qt 6.");
    auto* text2 = new TDemoLabel(&about);
    text2->SetParent(&about);
    text2->SetBounds(20, 42, 260, 16);
    text2->SetCaption("This dialog is modal.");
    auto* ok = new TDemoButton(&about);
    ok->SetParent(&about);
    ok->SetBounds(112, 88, 75, 25);
    ok->SetCaption("OK");
    // With mrOk set, a click on OK hands that value to the dialog, and ShowModal below returns it.
    ok->ModalResult = mrOk;
    // Blocks until the dialog has a modal result. The number goes to the status line, where the
    // next timer tick overwrites it.
    TModalResult r = about.ShowModal();
    Status->SetCaption(String("About closed with result ") + std::to_string(r));
  }
  void TimerTick(TObject*) {
    std::time_t t = std::time(nullptr);
    char buf[64];
    // The eight-character HH:MM:SS text fits easily in the 64-byte buffer.
    std::strftime(buf, sizeof buf, "%H:%M:%S", std::localtime(&t));
    // Ticks counts every call, including the direct one from the constructor.
    Status->SetCaption(String(" Timer: ") + buf + "   (ticks: " + std::to_string(++Ticks) + ")");
  }

  TActionList* Actions;
  TAction *ActNew, *ActAbout, *ActExit, *ActColor;
  std::vector<TEditAction*> EditActions;
  TPopupMenu* Popup;
  TDemoPanel* Status;
  TDemoLabel* ToolLabel;
  TDemoEdit* Edit;
  TDemoSwatch* Swatch;
  TTimer* Timer;
  // Position in the five-colour cycle; ColorExecute increments it before reading it.
  Integer ColorIndex = 0;
  // Printed by main after the event loop ends.
  Integer Ticks = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool about = false, popup = false;
  // -1 means no automatic exit. A non-numeric value after --quit-after reads as 0 through atol.
  long quitAfter = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--about") == 0) about = true;
    if (std::strcmp(argv[i], "--popup") == 0) popup = true;
    // ++i consumes the value after --quit-after, so it is not tested as an option.
    if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc) quitAfter = std::atol(argv[++i]);
  }
  Application->Initialize();
  Application->SetTitle("Korvex UI demo");
  auto* form = new TDemoForm(Application);
  Application->SetMainForm(form);
  form->Show();
  if (quitAfter >= 0) {
    // Owned by Application. Its handler ends the event loop when the interval first elapses.
    auto* quit = new TTimer(Application);
    quit->SetInterval(static_cast<Cardinal>(quitAfter));
    quit->OnTimerProc = [] { Application->Terminate(); };
  }
  if (about) {
    auto* open = new TTimer(Application);
    open->SetInterval(300);
    // The timer disables itself on the first tick, so the dialog opens only once. The 300 ms delay
    // makes the call come from inside Application->Run.
    open->OnTimerProc = [open, form] {
      open->SetEnabled(false);
      form->ActAbout->Execute();
    };
  }
  if (popup) {
    auto* open = new TTimer(Application);
    open->SetInterval(300);
    open->OnTimerProc = [open, form] {
      open->SetEnabled(false);
      // In swatch coordinates, 70,10 lies 10 pixels right of the 60-wide swatch, near its top.
      // Popup needs screen coordinates, hence the conversion.
      TPoint p = form->Swatch->ClientToScreen({70, 10});
      form->Popup->Popup(p.X, p.Y);
    };
  }
  Application->Run();
  // The form has not been deleted, so its tick count can still be read here.
  std::printf("korvex-demo: %d timer ticks\n", form->Ticks);
  return 0;
}
