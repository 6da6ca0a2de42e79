/*
 * Builds the published type records for the value and event types declared in ADOTypes.h. Each
 * DEFINE_TYPEINFO defines one of the TypeInfo_ functions that header declares, from a record made
 * by MakeEnumType, MakeSetType or MakeMethodType. Enumeration records list their value names as
 * strings. Set records are built from the record function of their element type. Method records
 * describe each event's parameters by flag, name and type name. The records hold these names only
 * as text, so they must be kept in step with the C++ declarations by hand.
 */
#include "platform/db/ADOTypes.h"

#include "platform/rtl/StdTypes.h"

// The name lists repeat the enumerators of ADOTypes.h in declaration order, so any value added,
// removed or moved there needs the same change here; for example ilReadCommitted is at index 5 in
// both. Set records take the element's function itself (TypeInfo_TXactAttribute, not its result).
// In the method records, pfVar is on exactly the parameters the matching TEvent alias takes by
// non-const reference, such as EventStatus and the ConnectionString, UserID and Password of
// TWillConnectEvent; 0 or pfConst is on the rest. A parameter switched between value and reference
// in the header needs its flag changed here.
DEFINE_TYPEINFO(TypeInfo_TConnectMode,
                MakeEnumType("TConnectMode", {"cmUnknown", "cmRead", "cmWrite", "cmReadWrite", "cmShareDenyRead",
                                              "cmShareDenyWrite", "cmShareExclusive", "cmShareDenyNone"}))
DEFINE_TYPEINFO(TypeInfo_TIsolationLevel,
                MakeEnumType("TIsolationLevel",
                             {"ilUnspecified", "ilChaos", "ilReadUncommitted", "ilBrowse", "ilCursorStability",
                              "ilReadCommitted", "ilRepeatableRead", "ilSerializable", "ilIsolated"}))
DEFINE_TYPEINFO(TypeInfo_TXactAttribute, MakeEnumType("TXactAttribute", {"xaCommitRetaining", "xaAbortRetaining"}))
DEFINE_TYPEINFO(TypeInfo_TXactAttributes, MakeSetType("TXactAttributes", TypeInfo_TXactAttribute))
DEFINE_TYPEINFO(TypeInfo_TConnectOption, MakeEnumType("TConnectOption", {"coConnectUnspecified", "coAsyncConnect"}))
DEFINE_TYPEINFO(TypeInfo_TCursorLocation, MakeEnumType("TCursorLocation", {"clUseServer", "clUseClient"}))
DEFINE_TYPEINFO(TypeInfo_TCursorType,
                MakeEnumType("TCursorType", {"ctUnspecified", "ctOpenForwardOnly", "ctKeyset", "ctDynamic", "ctStatic"}))
DEFINE_TYPEINFO(TypeInfo_TADOLockType,
                MakeEnumType("TADOLockType",
                             {"ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic", "ltBatchOptimistic"}))
DEFINE_TYPEINFO(TypeInfo_TMarshalOption, MakeEnumType("TMarshalOption", {"moMarshalAll", "moMarshalModifiedOnly"}))
DEFINE_TYPEINFO(TypeInfo_TCommandType,
                MakeEnumType("TCommandType",
                             {"cmdUnknown", "cmdText", "cmdTable", "cmdStoredProc", "cmdFile", "cmdTableDirect"}))
DEFINE_TYPEINFO(TypeInfo_TExecuteOption,
                MakeEnumType("TExecuteOption",
                             {"eoAsyncExecute", "eoAsyncFetch", "eoAsyncFetchNonBlocking", "eoExecuteNoRecords"}))
DEFINE_TYPEINFO(TypeInfo_TExecuteOptions, MakeSetType("TExecuteOptions", TypeInfo_TExecuteOption))
DEFINE_TYPEINFO(TypeInfo_TParameterDirection,
                MakeEnumType("TParameterDirection",
                             {"pdUnknown", "pdInput", "pdOutput", "pdInputOutput", "pdReturnValue"}))
DEFINE_TYPEINFO(TypeInfo_TParameterAttribute, MakeEnumType("TParameterAttribute", {"paSigned", "paNullable", "paLong"}))
DEFINE_TYPEINFO(TypeInfo_TParameterAttributes, MakeSetType("TParameterAttributes", TypeInfo_TParameterAttribute))

DEFINE_TYPEINFO(TypeInfo_TLoginEvent,
                MakeMethodType("TLoginEvent",
                               {{0, "Sender", "TObject"}, {0, "Username", "WideString"}, {0, "Password", "WideString"}}))
DEFINE_TYPEINFO(TypeInfo_TWillConnectEvent,
                MakeMethodType("TWillConnectEvent", {{0, "Connection", "TADOConnection"},
                                                     {pfVar, "ConnectionString", "WideString"},
                                                     {pfVar, "UserID", "WideString"},
                                                     {pfVar, "Password", "WideString"},
                                                     {pfVar, "ConnectOptions", "TConnectOption"},
                                                     {pfVar, "EventStatus", "TEventStatus"}}))
DEFINE_TYPEINFO(TypeInfo_TConnectErrorEvent,
                MakeMethodType("TConnectErrorEvent", {{0, "Connection", "TADOConnection"},
                                                      {0, "Error", "Error"},
                                                      {pfVar, "EventStatus", "TEventStatus"}}))
DEFINE_TYPEINFO(TypeInfo_TDisconnectEvent,
                MakeMethodType("TDisconnectEvent",
                               {{0, "Connection", "TADOConnection"}, {pfVar, "EventStatus", "TEventStatus"}}))
DEFINE_TYPEINFO(TypeInfo_TBeginTransCompleteEvent,
                MakeMethodType("TBeginTransCompleteEvent", {{0, "Connection", "TADOConnection"},
                                                            {0, "TransactionLevel", "Integer"},
                                                            {pfConst, "Error", "Error"},
                                                            {pfVar, "EventStatus", "TEventStatus"}}))
DEFINE_TYPEINFO(TypeInfo_TWillExecuteEvent,
                MakeMethodType("TWillExecuteEvent", {{0, "Connection", "TADOConnection"},
                                                     {pfVar, "CommandText", "WideString"},
                                                     {pfVar, "CursorType", "TCursorType"},
                                                     {pfVar, "LockType", "TADOLockType"},
                                                     {pfVar, "CommandType", "TCommandType"},
                                                     {pfVar, "ExecuteOptions", "TExecuteOptions"},
                                                     {pfVar, "EventStatus", "TEventStatus"},
                                                     {pfConst, "Command", "_Command"},
                                                     {pfConst, "Recordset", "_Recordset"}}))
DEFINE_TYPEINFO(TypeInfo_TExecuteCompleteEvent,
                MakeMethodType("TExecuteCompleteEvent", {{0, "Connection", "TADOConnection"},
                                                         {0, "RecordsAffected", "Integer"},
                                                         {pfConst, "Error", "Error"},
                                                         {pfVar, "EventStatus", "TEventStatus"},
                                                         {pfConst, "Command", "_Command"},
                                                         {pfConst, "Recordset", "_Recordset"}}))
