/*
 * Provides ready-made actions of three kinds. The first kind formats the selection of the focused
 * control that implements IRichEditFormatTarget. The second steps a tab or page control to its
 * next or previous tab. The third opens a URL, copies a file: URL to a local file, or starts a
 * mailto message. Each action follows the same pattern: UpdateTarget sets Enabled and Checked from
 * the current state, and ExecuteTarget applies the change. The tab actions share NextIndex, so the
 * enabled state and the move always agree.
 */
#include "platform/ui/stdctrls/ExtActns.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/StdWidgets.h"

// AllowChange is passed by reference so that a BeforeTabChange handler can veto the change.
DEFINE_TYPEINFO(TypeInfo_TTabChangeEvent,
                MakeMethodType("TTabChangeEvent",
                               {{0, "Sender", "TObject"}, {pfConst, "NewTabIndex", "Integer"}, {pfVar, "AllowChange", "Boolean"}}))

IMPLEMENT_CLASS(TRichEditAction) {}
// These classes publish no properties of their own.
IMPLEMENT_CLASS(TRichEditStyleAction) {}
IMPLEMENT_CLASS(TRichEditBold) {}
IMPLEMENT_CLASS(TRichEditItalic) {}
IMPLEMENT_CLASS(TRichEditUnderline) {}
IMPLEMENT_CLASS(TRichEditStrikeOut) {}
IMPLEMENT_CLASS(TRichEditBullets) {}
IMPLEMENT_CLASS(TRichEditAlignAction) {}
IMPLEMENT_CLASS(TRichEditAlignLeft) {}
IMPLEMENT_CLASS(TRichEditAlignRight) {}
IMPLEMENT_CLASS(TRichEditAlignCenter) {}

IMPLEMENT_CLASS(TTabAction) {
  b.Prop<&TTabAction::SkipHiddenTabs, &TTabAction::SetSkipHiddenTabs>("SkipHiddenTabs", TypeInfo_Boolean).Default(true);
  b.Prop<&TTabAction::TabControl, &TTabAction::SetTabControl>("TabControl", ClassTypeInfo<TCustomTabControl>);
  b.Prop<&TTabAction::Wrap, &TTabAction::SetWrap>("Wrap", TypeInfo_Boolean).Default(false);
  b.Prop<&TTabAction::AfterTabChange, &TTabAction::AfterTabChange>("AfterTabChange", TypeInfo_TNotifyEvent);
  b.Prop<&TTabAction::BeforeTabChange, &TTabAction::BeforeTabChange>("BeforeTabChange", TypeInfo_TTabChangeEvent);
}
IMPLEMENT_CLASS(TNextTab) {
  b.Prop<&TNextTab::LastTabCaption, &TNextTab::SetLastTabCaption>("LastTabCaption", TypeInfo_String)
      .StoredBy<&TNextTab::IsLastTabCaptionStored>();
  b.Prop<&TNextTab::OnFinish, &TNextTab::OnFinish>("OnFinish", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TPreviousTab) {}

IMPLEMENT_CLASS(TBrowseURL) {
  b.Prop<&TBrowseURL::URL, &TBrowseURL::SetURL>("URL", TypeInfo_String);
  b.Prop<&TBrowseURL::BeforeBrowse, &TBrowseURL::BeforeBrowse>("BeforeBrowse", TypeInfo_TNotifyEvent);
  b.Prop<&TBrowseURL::AfterBrowse, &TBrowseURL::AfterBrowse>("AfterBrowse", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TDownLoadURL) {
  b.Prop<&TDownLoadURL::Filename, &TDownLoadURL::SetFilename>("Filename", TypeInfo_String);
  b.Prop<&TDownLoadURL::URL, &TDownLoadURL::SetURL>("URL", TypeInfo_String);
}
IMPLEMENT_CLASS(TSendMail) {
  b.Prop<&TSendMail::Text, &TSendMail::SetText>("Text", ClassTypeInfo<TStrings>);
}

// ---- Rich edit formatting -----------------------------------------------------------------------------------
TRichEditAction::TRichEditAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

// Any object implementing IRichEditFormatTarget qualifies; any other gives null, which every
// Update and Execute below treats as having no target.
IRichEditFormatTarget* TRichEditAction::TargetOf(TObject* target) { return dynamic_cast<IRichEditFormatTarget*>(target); }

bool TRichEditAction::HandlesTarget(TObject* target) {
  auto* c = dynamic_cast<TWinControl*>(target);
  // Only the focused windowed control takes the action, so formatting goes to the editor the user
  // is typing in.
  return c && TargetOf(target) && c->Focused();
}

void TRichEditStyleAction::UpdateTarget(TObject* target) {
  auto* e = TargetOf(target);
  SetEnabled(e != nullptr);
  // Checked when the selection carries FStyle; executing toggles that style.
  SetChecked(e && e->SelStyleContains(FStyle));
}

void TRichEditStyleAction::ExecuteTarget(TObject* target) {
  if (auto* e = TargetOf(target)) e->SetSelStyle(FStyle, !e->SelStyleContains(FStyle));
}

void TRichEditBullets::UpdateTarget(TObject* target) {
  auto* e = TargetOf(target);
  SetEnabled(e != nullptr);
  SetChecked(e && e->SelBullets());
}

void TRichEditBullets::ExecuteTarget(TObject* target) {
  // Flips bullets on or off for the selection.
  if (auto* e = TargetOf(target)) e->SetSelBullets(!e->SelBullets());
}

TRichEditAlignAction::TRichEditAlignAction(TComponent* owner, Integer alignment)
    : TRichEditAction(owner), FAlignment(alignment) {}

void TRichEditAlignAction::UpdateTarget(TObject* target) {
  auto* e = TargetOf(target);
  SetEnabled(e != nullptr);
  // Checked when the selection already has this action's alignment; executing sets that alignment
  // and never clears it.
  SetChecked(e && e->SelAlignment() == FAlignment);
}

void TRichEditAlignAction::ExecuteTarget(TObject* target) {
  if (auto* e = TargetOf(target)) e->SetSelAlignment(FAlignment);
}

// ---- Tabs -------------------------------------------------------------------------------------------------------
TTabAction::TTabAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

TTabAction::~TTabAction() {
  Destroying();
  // Drops the free notification so that the tab control does not call back into a freed action.
  if (FTabControl) FTabControl->RemoveFreeNotification(this);
}

TCustomTabControl* TTabAction::TabControl() const { return static_cast<TCustomTabControl*>(FTabControl); }

void TTabAction::SetTabControl(TCustomTabControl* v) {
  if (FTabControl == v) return;
  if (FTabControl) FTabControl->RemoveFreeNotification(this);
  FTabControl = v;
  if (v) v->FreeNotification(this);
}

void TTabAction::Notification(TComponent* component, TOperation operation) {
  TAction::Notification(component, operation);
  if (operation == opRemove && component == FTabControl) FTabControl = nullptr;
}

// A page control steps over its pages (hidden ones too unless
// SkipHiddenTabs); a tab control over its tabs.
Integer TTabAction::NextIndex() const {
  TCustomTabControl* tabs = TabControl();
  // -1 means no move is possible, and UpdateTarget disables the action on it.
  if (!tabs) return -1;
  if (auto* pages = dynamic_cast<TPageControl*>(tabs)) {
    Integer n = pages->PageCount();
    Integer i = pages->ActivePageIndex();
    // At most n steps are taken, so the search ends even when every other page is hidden. With 4
    // pages, page 3 active and a step of 1, i becomes 4, giving -1 without Wrap or 0 with it; if
    // page 0 is hidden and skipped, page 1 is tried next.
    for (Integer tries = 0; tries < n; ++tries) {
      i += Step();
      if (i < 0 || i >= n) {
        if (!FWrap) return -1;
        i = (i + n) % n;
      }
      // Coming back round to the active page means no other page qualifies.
      if (i == pages->ActivePageIndex()) return -1;
      if (!FSkipHiddenTabs || pages->Pages(i)->TabVisible()) return i;
    }
    return -1;
  }
  Integer n = tabs->Tabs()->Count();
  // Without tabs there is nothing to move to, and the modulo below would divide by zero.
  if (n == 0) return -1;
  Integer i = tabs->TabIndex() + Step();
  if (i < 0 || i >= n) {
    if (!FWrap) return -1;
    i = (i + n) % n;
  }
  // Plain tabs have no hidden state, so only range and wrap decide. With one tab and Wrap, the
  // index comes back to itself and gives -1.
  return i == tabs->TabIndex() ? -1 : i;
}

void TTabAction::UpdateTarget(TObject*) { SetEnabled(NextIndex() >= 0); }

void TTabAction::ExecuteTarget(TObject*) {
  Integer next = NextIndex();
  if (next < 0) return;
  bool allow = true;
  // A handler may clear allow to veto the move; AfterTabChange then does not fire.
  BeforeTabChange(this, next, allow);
  if (!allow) return;
  if (auto* pages = dynamic_cast<TPageControl*>(TabControl())) {
    // Page controls switch by page object, plain tab controls by index.
    pages->SetActivePage(pages->Pages(next));
  } else {
    TabControl()->SetTabIndex(next);
  }
  AfterTabChange(this);
}

// With Wrap there is no last tab; without it, the action is on the last tab whenever no further
// index exists.
bool TNextTab::OnLastTab() const { return TabControl() && !FWrap && NextIndex() < 0; }

void TNextTab::UpdateTarget(TObject* target) {
  bool last = OnLastTab();
  // The caption is saved only on entering the last-tab state and restored on leaving it, so
  // repeated updates never overwrite the saved caption with LastTabCaption.
  if (last != FShowingLast) {
    if (last) {
      FSavedCaption = GetCaption();
      SetCaption(FLastTabCaption);
    } else {
      SetCaption(FSavedCaption);
    }
    FShowingLast = last;
  }
  // On the last tab the action stays enabled so that it can finish.
  if (last)
    SetEnabled(true);
  else
    TTabAction::UpdateTarget(target);
}

void TNextTab::ExecuteTarget(TObject* target) {
  if (OnLastTab()) {
    // On the last tab, executing raises OnFinish instead of moving.
    OnFinish(this);
    return;
  }
  TTabAction::ExecuteTarget(target);
}

// ---- Internet ------------------------------------------------------------------------------------------------------
void TBrowseURL::ExecuteTarget(TObject*) {
  // BeforeBrowse fires even when URL is empty, so a handler can set it; AfterBrowse fires only
  // after a browser was started.
  BeforeBrowse(this);
  if (FURL.empty()) return;
  if (ws::IsHeadless() || !stdws::OpenURL(FURL)) {
    ShowMessage("No web browser can be started here to show " + FURL + ".");
    return;
  }
  AfterBrowse(this);
}

// Only local files (file: URLs) can be fetched: this system uses no
// network.
void TDownLoadURL::ExecuteTarget(TObject*) {
  const String prefix = "file://";
  if (FURL.compare(0, prefix.size(), prefix) != 0) {
    ShowMessage("No network is available here: " + FURL + " cannot be downloaded.");
    return;
  }
  String source = FURL.substr(prefix.size());
  if (FFilename.empty() || !FileExists(source)) {
    ShowMessage("The file " + source + " cannot be downloaded to \"" + FFilename + "\".");
    return;
  }
  // The source is opened for reading and copied into the target, which is created with fmCreate.
  TFileStream in(source, fmOpenRead);
  TFileStream out(FFilename, fmCreate);
  out.CopyFrom(in, 0);
}

TSendMail::TSendMail(TComponent* owner) : TAction(owner), FText(std::make_unique<TStringList>()) {}
TSendMail::~TSendMail() = default;

// Assign copies the strings, so the action keeps its own list.
void TSendMail::SetText(TStrings* v) { FText->Assign(v); }

namespace {
// Percent-encodes a mailto: body.
String MailEncode(const String& s) {
  static const char hex[] = "0123456789ABCDEF";
  String out;
  for (unsigned char c : s) {
    // Letters, digits and - _ . ~ pass through; every other byte becomes %XX in upper-case hex, so
    // a space becomes %20 and CR LF becomes %0D%0A.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high nibble comes first, then the low one: byte 0xC3 gives "%C3".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

void TSendMail::ExecuteTarget(TObject*) {
  // The mailto URL names no recipient, only a body holding the encoded text.
  String url = "mailto:?body=" + MailEncode(FText->Text());
  // When running headless, or when the URL cannot be opened, the user is told with a message
  // instead.
  if (ws::IsHeadless() || !stdws::OpenURL(url)) ShowMessage("No mail program can be started here to send the text.");
}
