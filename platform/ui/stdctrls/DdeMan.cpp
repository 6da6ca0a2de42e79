/*
 * Links client conversations to server conversations inside this same program. Every server
 * conversation enters a process-wide list, and a client finds its server there by matching its
 * service to this program's name and its topic to the server's name. The server keeps a list of
 * its connected clients. Data flows both ways: a client item refreshes through RequestData, which
 * looks the item up among the server's sibling components. A change to a server item's lines goes
 * to its server, then to each connected client, then to the client items bound to that item's
 * name. Pokes and macros go from client to server, and free notifications and destructors clear
 * the pointers between the objects.
 */
#include "platform/ui/stdctrls/DdeMan.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/WidgetSet.h"

// Type information for the mode enum and for the macro event (Sender, Msg), used by the published
// properties below.
DEFINE_TYPEINFO(TypeInfo_TDataMode, MakeEnumType("TDataMode", {"ddeAutomatic", "ddeManual"}))
DEFINE_TYPEINFO(TypeInfo_TMacroEvent, MakeMethodType("TMacroEvent", {{0, "Sender", "TObject"}, {0, "Msg", "TStrings"}}))

namespace {
// The server conversations of this program, by topic.
std::vector<TDdeServerConv*>& Servers() {
  // Servers join this list in their constructor and leave it in their destructor, so it holds
  // every live server conversation.
  static std::vector<TDdeServerConv*> s;
  return s;
}

// Both names compare without regard to case. A service other than this program's name finds
// nothing, and when two servers share a topic the first registered wins.
TDdeServerConv* FindServer(const String& service, const String& topic) {
  if (!AnsiSameText(service, DdeServiceName())) return nullptr;
  for (TDdeServerConv* s : Servers())
    if (AnsiSameText(s->Topic(), topic)) return s;
  return nullptr;
}

// Lines as DDE text: CR LF between them, none after the last.
String JoinLines(const TStrings& lines) {
  String t = lines.Text();
  // If Text is "a\r\nb\r\n", the result is "a\r\nb"; a text without a final CR LF is kept as it
  // is.
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
  return t;
}
}  // namespace

String DdeServiceName() {
  // The extension is cut off, so "Editor.exe" gives "Editor"; a name without an extension is kept
  // whole.
  String name = ExtractFileName(ws::ExecutablePath());
  String ext = ExtractFileExt(name);
  return name.substr(0, name.size() - ext.size());
}

// ---- TDdeClientConv ----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TDdeClientConv) {
  // DdeService and DdeTopic are not stored as properties of their own: DefineProperties writes
  // both together as LinkInfo.
  b.Prop<&TDdeClientConv::DdeService, &TDdeClientConv::SetDdeService>("DdeService", TypeInfo_String).Stored(false);
  b.Prop<&TDdeClientConv::DdeTopic, &TDdeClientConv::SetDdeTopic>("DdeTopic", TypeInfo_String).Stored(false);
  b.Prop<&TDdeClientConv::ConnectMode, &TDdeClientConv::SetConnectMode>("ConnectMode", TypeInfo_TDataMode).Default(ddeAutomatic);
  b.Prop<&TDdeClientConv::FormatChars, &TDdeClientConv::SetFormatChars>("FormatChars", TypeInfo_Boolean).Default(false);
  b.Prop<&TDdeClientConv::ServiceApplication, &TDdeClientConv::SetServiceApplication>("ServiceApplication", TypeInfo_String);
  b.Prop<&TDdeClientConv::OnClose, &TDdeClientConv::OnClose>("OnClose", TypeInfo_TNotifyEvent);
  b.Prop<&TDdeClientConv::OnOpen, &TDdeClientConv::OnOpen>("OnOpen", TypeInfo_TNotifyEvent);
}

TDdeClientConv::TDdeClientConv(TComponent* owner) : TComponent(owner) {}

TDdeClientConv::~TDdeClientConv() {
  // The object is marked as destroying first, so CloseLink skips OnClose. The items are then cut
  // loose so that none of them calls back into a freed conversation.
  Destroying();
  CloseLink();
  for (TDdeClientItem* i : FItems) i->FDdeConv = nullptr;
}

// The service and topic travel together as "LinkInfo": a list of
// "Service <name>" and "Topic <name>" strings.
void TDdeClientConv::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // LinkInfo is written only when a service or topic is set. Reading assigns the fields directly,
  // bypassing the setters, so no link opens while loading. Strings with other prefixes are
  // skipped, and "Topic Sheet" yields "Sheet".
  filer->DefineProperty(
      "LinkInfo",
      [this](TReader& r) {
        r.ReadListBegin();
        while (!r.EndOfList()) {
          String s = r.ReadString();
          if (s.rfind("Service ", 0) == 0) FDdeService = s.substr(8);
          if (s.rfind("Topic ", 0) == 0) FDdeTopic = s.substr(6);
        }
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        w.WriteString("Service " + FDdeService);
        w.WriteString("Topic " + FDdeTopic);
        w.WriteListEnd();
      },
      !FDdeService.empty() || !FDdeTopic.empty());
}

void TDdeClientConv::Loaded() {
  TComponent::Loaded();
  // Opens the link that the setters held back during loading; a topic alone is not enough, a
  // service is needed.
  if (FConnectMode == ddeAutomatic && !IsDesigning() && !FDdeService.empty()) OpenLink();
}

// Only records the mode: switching to ddeAutomatic does not open a link by itself.
void TDdeClientConv::SetConnectMode(TDataMode v) { FConnectMode = v; }

void TDdeClientConv::SetDdeService(const String& v) {
  if (v == FDdeService) return;
  // Any change drops the current link first, since the server it reached may no longer match the
  // new names.
  CloseLink();
  FDdeService = v;
  if (FConnectMode == ddeAutomatic && !IsLoading() && !IsDesigning() && !v.empty()) OpenLink();
}

void TDdeClientConv::SetDdeTopic(const String& v) {
  if (v == FDdeTopic) return;
  CloseLink();
  FDdeTopic = v;
  if (FConnectMode == ddeAutomatic && !IsLoading() && !IsDesigning() && !FDdeService.empty()) OpenLink();
}

bool TDdeClientConv::SetLink(const String& service, const String& topic) {
  CloseLink();
  FDdeService = service;
  FDdeTopic = topic;
  // Unlike the setters, this opens even during loading or design. In ddeManual mode it only stores
  // the names and reports success.
  if (FConnectMode == ddeAutomatic) return OpenLink();
  return true;
}

bool TDdeClientConv::OpenLink() {
  // When already connected, the names are not looked up again; the setters call CloseLink first so
  // that a change takes effect.
  if (FServer) return true;
  FServer = FindServer(FDdeService, FDdeTopic);
  if (!FServer) {
    // The reason is kept for LastError; a later success clears it.
    FLastError = "No DDE server \"" + FDdeService + "|" + FDdeTopic +
                 "\": conversations with other programs are not available on this system";
    return false;
  }
  FLastError.clear();
  // FServer is set before the server is told, and the items refresh last because Refresh does
  // nothing while Connected is false. The free notification clears the link if the server is
  // freed.
  FServer->FreeNotification(this);
  FServer->ClientOpened(this);
  OnOpen(this);
  for (TDdeClientItem* i : FItems) i->Refresh();
  return true;
}

void TDdeClientConv::CloseLink() {
  if (!FServer) return;
  TDdeServerConv* s = FServer;
  // FServer is cleared before the server and the handlers run, so a CloseLink or Connected call
  // from a handler already sees the link closed.
  FServer = nullptr;
  s->RemoveFreeNotification(this);
  s->ClientClosed(this);
  if (!IsDestroying()) OnClose(this);
}

void TDdeClientConv::ServerGone() {
  // The server is not told here, since it drops its own client list when it goes away.
  FServer = nullptr;
  if (!IsDestroying()) OnClose(this);
}

void TDdeClientConv::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FServer) ServerGone();
}

String TDdeClientConv::RequestData(const String& item) {
  // Opens the link on demand whatever ConnectMode is. An unreachable server or an unknown item
  // both give an empty string.
  if (!FServer && !OpenLink()) return String();
  TDdeServerItem* i = FServer->FindItem(item);
  return i ? i->Text() : String();
}

bool TDdeClientConv::PokeData(const String& item, const String& data) {
  if (!FServer && !OpenLink()) return false;
  TDdeServerItem* i = FServer->FindItem(item);
  if (!i) return false;
  i->PokeData(data);
  return true;
}

bool TDdeClientConv::PokeDataLines(const String& item, TStrings* data) {
  // A null list gives false; otherwise the lines are joined with CR LF before poking.
  return data && PokeData(item, JoinLines(*data));
}

bool TDdeClientConv::ExecuteMacro(const String& cmd, bool) {
  if (!FServer && !OpenLink()) return false;
  // The command is split into lines and handed to the server's OnExecuteMacro, with the server as
  // sender. A true result means only that a server was reached.
  TStringList lines;
  lines.SetText(cmd);
  FServer->OnExecuteMacro(FServer, &lines);
  return true;
}

bool TDdeClientConv::ExecuteMacroLines(TStrings* cmd, bool waitFlg) {
  return cmd && ExecuteMacro(cmd->Text(), waitFlg);
}

void TDdeClientConv::ItemChanged(const String& item) {
  // Names compare without regard to case, so every client item bound to that name fetches its text
  // again.
  for (TDdeClientItem* i : FItems)
    if (AnsiSameText(i->FDdeItem, item)) i->Refresh();
}

void TDdeClientConv::AddItem(TDdeClientItem* item) { FItems.push_back(item); }
void TDdeClientConv::RemoveItem(TDdeClientItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it != FItems.end()) FItems.erase(it);
}

// ---- TDdeClientItem ----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TDdeClientItem) {
  b.Prop<&TDdeClientItem::DdeConv, &TDdeClientItem::SetDdeConv>("DdeConv", ClassTypeInfo<TDdeClientConv>);
  b.Prop<&TDdeClientItem::DdeItem, &TDdeClientItem::SetDdeItem>("DdeItem", TypeInfo_String);
  b.Prop<&TDdeClientItem::OnChange, &TDdeClientItem::OnChange>("OnChange", TypeInfo_TNotifyEvent);
}

TDdeClientItem::TDdeClientItem(TComponent* owner) : TComponent(owner) { FLines = std::make_unique<TStringList>(); }

TDdeClientItem::~TDdeClientItem() {
  Destroying();
  // Detaches from the conversation's item list so that the conversation stops refreshing this
  // item.
  SetDdeConv(nullptr);
}

void TDdeClientItem::SetDdeConv(TDdeClientConv* v) {
  if (v == FDdeConv) return;
  if (FDdeConv) {
    FDdeConv->RemoveItem(this);
    FDdeConv->RemoveFreeNotification(this);
  }
  // The old conversation forgets this item before the new one learns of it; a newly bound item
  // fetches its text at once.
  FDdeConv = v;
  if (v) {
    v->AddItem(this);
    v->FreeNotification(this);
    Refresh();
  }
}

void TDdeClientItem::SetDdeItem(const String& v) {
  FDdeItem = v;
  // Refreshes even when the name is unchanged; an empty name leaves the lines as they are.
  Refresh();
}

void TDdeClientItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FDdeConv) FDdeConv = nullptr;
}

void TDdeClientItem::Refresh() {
  if (!FDdeConv || !FDdeConv->Connected() || FDdeItem.empty()) return;
  // OnChange fires only when the fetched text differs from the current one; an unknown item
  // empties the lines.
  String text = FDdeConv->RequestData(FDdeItem);
  if (text == Text()) return;
  FLines->SetText(text);
  OnChange(this);
}

String TDdeClientItem::Text() const { return JoinLines(*FLines); }
void TDdeClientItem::SetText(const String& v) { FLines->SetText(v); }

// ---- TDdeServerConv -----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TDdeServerConv) {
  b.Prop<&TDdeServerConv::OnClose, &TDdeServerConv::OnClose>("OnClose", TypeInfo_TNotifyEvent);
  b.Prop<&TDdeServerConv::OnExecuteMacro, &TDdeServerConv::OnExecuteMacro>("OnExecuteMacro", TypeInfo_TMacroEvent);
  b.Prop<&TDdeServerConv::OnOpen, &TDdeServerConv::OnOpen>("OnOpen", TypeInfo_TNotifyEvent);
}

TDdeServerConv::TDdeServerConv(TComponent* owner) : TComponent(owner) { Servers().push_back(this); }

TDdeServerConv::~TDdeServerConv() {
  Destroying();
  auto& s = Servers();
  // The constructor always added this server, so the find succeeds.
  s.erase(std::find(s.begin(), s.end(), this));
  // The list is copied and emptied first, so the clients' OnClose handlers run with no clients
  // recorded, and the loop walks a list that nothing else changes.
  std::vector<TDdeClientConv*> clients = FClients;
  FClients.clear();
  for (TDdeClientConv* c : clients) c->ServerGone();
}

TDdeServerItem* TDdeServerConv::FindItem(const String& name) const {
  TComponent* root = Owner();
  if (!root) return nullptr;
  // Only components under the same owner are searched. An item bound to no conversation answers
  // any server of that owner, and the first match by name, ignoring case, wins.
  for (TComponent* c : root->ComponentList())
    if (auto* i = dynamic_cast<TDdeServerItem*>(c))
      if (AnsiSameText(i->Name(), name) && (i->ServerConv() == this || i->ServerConv() == nullptr)) return i;
  return nullptr;
}

void TDdeServerConv::ClientOpened(TDdeClientConv* client) {
  // There is no duplicate check; OpenLink calls this only when the client had no server.
  FClients.push_back(client);
  OnOpen(this);
}

void TDdeServerConv::ClientClosed(TDdeClientConv* client) {
  auto it = std::find(FClients.begin(), FClients.end(), client);
  if (it != FClients.end()) FClients.erase(it);
  // OnClose is held back while this server is being destroyed.
  if (!IsDestroying()) OnClose(this);
}

void TDdeServerConv::ItemChanged(TDdeServerItem* item) {
  for (TDdeClientConv* c : FClients) c->ItemChanged(item->Name());
}

// ---- TDdeServerItem -----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TDdeServerItem) {
  b.Prop<&TDdeServerItem::Lines, &TDdeServerItem::SetLines>("Lines", ClassTypeInfo<TStrings>);
  b.Prop<&TDdeServerItem::ServerConv, &TDdeServerItem::SetServerConv>("ServerConv", ClassTypeInfo<TDdeServerConv>);
  b.Prop<&TDdeServerItem::Text, &TDdeServerItem::SetText>("Text", TypeInfo_String).Stored(false);
  b.Prop<&TDdeServerItem::OnChange, &TDdeServerItem::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  b.Prop<&TDdeServerItem::OnPokeData, &TDdeServerItem::OnPokeData>("OnPokeData", TypeInfo_TNotifyEvent);
}

TDdeServerItem::TDdeServerItem(TComponent* owner) : TComponent(owner) {
  FLines = std::make_unique<TStringList>();
  // Every change to the lines, whether by SetText, by SetLines or by a direct edit, reaches
  // LinesChanged.
  FLines->OnChange.SetMethod(MakeMethod<&TDdeServerItem::LinesChangedEvent>(this));
}

TDdeServerItem::~TDdeServerItem() {
  Destroying();
  SetServerConv(nullptr);
}

void TDdeServerItem::LinesChangedEvent(TObject*) { LinesChanged(); }

void TDdeServerItem::LinesChanged() {
  // Changes made while the form loads notify nobody.
  if (IsLoading()) return;
  if (!FPoking) OnChange(this);
  TDdeServerConv* conv = FServerConv;
  // An unbound item reports to the last server conversation among its owner's components; FindItem
  // likewise lets unbound items serve any server there.
  if (!conv && Owner())
    for (TComponent* c : Owner()->ComponentList())
      if (auto* s = dynamic_cast<TDdeServerConv*>(c)) conv = s;
  // The clients then fetch anew, through RequestData, each client item bound to this item's name.
  if (conv) conv->ItemChanged(this);
}

void TDdeServerItem::SetServerConv(TDdeServerConv* v) {
  if (FServerConv) FServerConv->RemoveFreeNotification(this);
  FServerConv = v;
  if (v) v->FreeNotification(this);
}

void TDdeServerItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FServerConv) FServerConv = nullptr;
}

String TDdeServerItem::Text() const { return JoinLines(*FLines); }
void TDdeServerItem::SetText(const String& v) { FLines->SetText(v); }

void TDdeServerItem::PokeData(const String& data) {
  // FPoking suppresses OnChange during the update, so a poke raises OnPokeData instead; connected
  // clients are still told of the new text.
  FPoking = true;
  FLines->SetText(data);
  FPoking = false;
  OnPokeData(this);
}

void RegisterDdeManClasses() {
  // Makes the four classes known to the class registry.
  RegisterClasses({TDdeClientConv::StaticClass(), TDdeClientItem::StaticClass(), TDdeServerConv::StaticClass(),
                   TDdeServerItem::StaticClass()});
}
