// Dynamic data exchange: client and server conversations and items of the
// "System" palette page. Conversations reach servers of this program only:
// a client whose service is this program's name and whose topic names a
// server conversation talks to it; a conversation with another program is
// not available here and fails with an error that says so.
#pragma once

#include <memory>

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Strings.h"

class TDdeServerConv;
class TDdeServerItem;
class TDdeClientItem;

enum TDataMode { ddeAutomatic, ddeManual };
PTypeInfo TypeInfo_TDataMode();
using TMacroEvent = TEvent<TObject*, TStrings*>;
PTypeInfo TypeInfo_TMacroEvent();

class TDdeClientConv : public TComponent {
  DECLARE_CLASS(TDdeClientConv, TComponent)
 public:
  explicit TDdeClientConv(TComponent* owner);
  ~TDdeClientConv() override;

  TDataMode ConnectMode() const { return FConnectMode; }
  void SetConnectMode(TDataMode v);
  const String& DdeService() const { return FDdeService; }
  void SetDdeService(const String& v);
  const String& DdeTopic() const { return FDdeTopic; }
  void SetDdeTopic(const String& v);
  bool FormatChars() const { return FFormatChars; }
  void SetFormatChars(bool v) { FFormatChars = v; }
  const String& ServiceApplication() const { return FServiceApplication; }
  void SetServiceApplication(const String& v) { FServiceApplication = v; }

  bool SetLink(const String& service, const String& topic);
  bool OpenLink();
  void CloseLink();
  bool Connected() const { return FServer != nullptr; }
  TDdeServerConv* Server() const { return FServer; }
  // The text of a server item (nullopt-like: "" when not connected).
  String RequestData(const String& item);
  bool PokeData(const String& item, const String& data);
  bool PokeDataLines(const String& item, TStrings* data);
  bool ExecuteMacro(const String& cmd, bool waitFlg);
  bool ExecuteMacroLines(TStrings* cmd, bool waitFlg);
  const String& LastError() const { return FLastError; }

  TNotifyEvent OnClose;
  TNotifyEvent OnOpen;

  void DefineProperties(TFiler* filer) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDdeClientItem;
  friend class TDdeServerConv;
  friend class TDdeServerItem;
  void ServerGone();
  void ItemChanged(const String& item);
  void AddItem(TDdeClientItem* item);
  void RemoveItem(TDdeClientItem* item);

  TDataMode FConnectMode = ddeAutomatic;
  String FDdeService;
  String FDdeTopic;
  bool FFormatChars = false;
  String FServiceApplication;
  TDdeServerConv* FServer = nullptr;
  std::vector<TDdeClientItem*> FItems;
  String FLastError;
};

class TDdeClientItem : public TComponent {
  DECLARE_CLASS(TDdeClientItem, TComponent)
 public:
  explicit TDdeClientItem(TComponent* owner);
  ~TDdeClientItem() override;

  TDdeClientConv* DdeConv() const { return FDdeConv; }
  void SetDdeConv(TDdeClientConv* v);
  const String& DdeItem() const { return FDdeItem; }
  void SetDdeItem(const String& v);
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* v) { FLines->Assign(v); }
  String Text() const;
  void SetText(const String& v);

  TNotifyEvent OnChange;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDdeClientConv;
  // Fetches the item's value from the conversation's server.
  void Refresh();
  TDdeClientConv* FDdeConv = nullptr;
  String FDdeItem;
  std::unique_ptr<TStringList> FLines;
};

class TDdeServerConv : public TComponent {
  DECLARE_CLASS(TDdeServerConv, TComponent)
 public:
  explicit TDdeServerConv(TComponent* owner);
  ~TDdeServerConv() override;

  // The topic a client names: the conversation's name.
  String Topic() const { return Name(); }
  TDdeServerItem* FindItem(const String& name) const;

  TNotifyEvent OnClose;
  TMacroEvent OnExecuteMacro;
  TNotifyEvent OnOpen;

 private:
  friend class TDdeClientConv;
  friend class TDdeServerItem;
  void ClientOpened(TDdeClientConv* client);
  void ClientClosed(TDdeClientConv* client);
  void ItemChanged(TDdeServerItem* item);
  std::vector<TDdeClientConv*> FClients;
};

class TDdeServerItem : public TComponent {
  DECLARE_CLASS(TDdeServerItem, TComponent)
 public:
  explicit TDdeServerItem(TComponent* owner);
  ~TDdeServerItem() override;

  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* v) { FLines->Assign(v); }
  TDdeServerConv* ServerConv() const { return FServerConv; }
  void SetServerConv(TDdeServerConv* v);
  String Text() const;
  void SetText(const String& v);
  // A client poked data into the item.
  void PokeData(const String& data);

  TNotifyEvent OnChange;
  TNotifyEvent OnPokeData;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void LinesChanged();
  void LinesChangedEvent(TObject* sender);
  std::unique_ptr<TStringList> FLines;
  TDdeServerConv* FServerConv = nullptr;
  bool FPoking = false;
};

// The service name clients use for the servers of this program.
String DdeServiceName();

void RegisterDdeManClasses();
