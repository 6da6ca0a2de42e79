// The value types of the SQL components (named as the platform's ADO
// components name them) and their published type records and event types.
#pragma once

#include "platform/db/DBTypes.h"

class TADOConnection;
class TStrings;

enum TConnectMode : Byte {
  cmUnknown,
  cmRead,
  cmWrite,
  cmReadWrite,
  cmShareDenyRead,
  cmShareDenyWrite,
  cmShareExclusive,
  cmShareDenyNone,
};

enum TIsolationLevel : Byte {
  ilUnspecified,
  ilChaos,
  ilReadUncommitted,
  ilBrowse,
  ilCursorStability,
  ilReadCommitted,
  ilRepeatableRead,
  ilSerializable,
  ilIsolated,
};

enum TXactAttribute : Byte { xaCommitRetaining, xaAbortRetaining };
using TXactAttributes = TSet<TXactAttribute>;

enum TConnectOption : Byte { coConnectUnspecified, coAsyncConnect };
enum TCursorLocation : Byte { clUseServer, clUseClient };
enum TCursorType : Byte { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TADOLockType : Byte { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
enum TMarshalOption : Byte { moMarshalAll, moMarshalModifiedOnly };

// 0 unknown, 1 text, 2 table, 3 stored procedure, 4 file, 5 direct table.
enum TCommandType : Byte { cmdUnknown, cmdText, cmdTable, cmdStoredProc, cmdFile, cmdTableDirect };

enum TExecuteOption : Byte { eoAsyncExecute, eoAsyncFetch, eoAsyncFetchNonBlocking, eoExecuteNoRecords };
using TExecuteOptions = TSet<TExecuteOption>;

enum TParameterDirection : Byte { pdUnknown, pdInput, pdOutput, pdInputOutput, pdReturnValue };
enum TParameterAttribute : Byte { paSigned, paNullable, paLong };
using TParameterAttributes = TSet<TParameterAttribute>;

enum TEventStatus : Byte { esOK, esErrorsOccured, esCantDeny, esCancel, esUnwantedEvent };

// The two forms of "Save To Binary File": our binary format, or XML.
enum TPersistFormat : Byte { pfADTG, pfXML };

PTypeInfo TypeInfo_TConnectMode();
PTypeInfo TypeInfo_TIsolationLevel();
PTypeInfo TypeInfo_TXactAttribute();
PTypeInfo TypeInfo_TXactAttributes();
PTypeInfo TypeInfo_TConnectOption();
PTypeInfo TypeInfo_TCursorLocation();
PTypeInfo TypeInfo_TCursorType();
PTypeInfo TypeInfo_TADOLockType();
PTypeInfo TypeInfo_TMarshalOption();
PTypeInfo TypeInfo_TCommandType();
PTypeInfo TypeInfo_TExecuteOption();
PTypeInfo TypeInfo_TExecuteOptions();
PTypeInfo TypeInfo_TParameterDirection();
PTypeInfo TypeInfo_TParameterAttribute();
PTypeInfo TypeInfo_TParameterAttributes();

// Events of the connection. An error argument is the error that ended the
// operation, or nullptr; command and recordset arguments are the component
// that runs the command (or nullptr).
using TLoginEvent = TEvent<TObject*, const WideString&, const WideString&>;
using TWillConnectEvent =
    TEvent<TADOConnection*, WideString&, WideString&, WideString&, TConnectOption&, TEventStatus&>;
using TConnectErrorEvent = TEvent<TADOConnection*, EDatabaseError*, TEventStatus&>;
using TDisconnectEvent = TEvent<TADOConnection*, TEventStatus&>;
using TBeginTransCompleteEvent = TEvent<TADOConnection*, Integer, EDatabaseError*, TEventStatus&>;
using TWillExecuteEvent = TEvent<TADOConnection*, WideString&, TCursorType&, TADOLockType&, TCommandType&,
                                 TExecuteOptions&, TEventStatus&, TObject*, TObject*>;
using TExecuteCompleteEvent =
    TEvent<TADOConnection*, Integer, EDatabaseError*, TEventStatus&, TObject*, TObject*>;

PTypeInfo TypeInfo_TLoginEvent();
PTypeInfo TypeInfo_TWillConnectEvent();
PTypeInfo TypeInfo_TConnectErrorEvent();
PTypeInfo TypeInfo_TDisconnectEvent();
PTypeInfo TypeInfo_TBeginTransCompleteEvent();
PTypeInfo TypeInfo_TWillExecuteEvent();
PTypeInfo TypeInfo_TExecuteCompleteEvent();
