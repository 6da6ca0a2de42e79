// The basic types of the data-access layer: field types, data-set states,
// field kinds, data events, the option sets, the event types of data sets,
// fields and data sources, and their published type records.
#pragma once

#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/TypInfo.h"

class TDataSet;
class TField;
class TDataSource;
class TVariant;
class EDatabaseError;

enum TFieldType : Byte {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
};
inline constexpr int FieldTypeCount = ftOraInterval + 1;
// The blob subrange (ftBlob .. ftWideMemo) is TBlobType.
using TBlobType = TFieldType;

enum TDataSetState : Byte {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening,
};

enum TFieldKind : Byte { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TDataEvent : Byte {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange,
};

enum TDataAction : Byte { daFail, daAbort, daRetry };
enum TUpdateStatus : Byte { usUnmodified, usModified, usInserted, usDeleted };

enum TLocateOption : Byte { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;
enum TFilterOption : Byte { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = TSet<TFilterOption>;

enum TFieldAttribute : Byte { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using TFieldAttributes = TSet<TFieldAttribute>;

enum TIndexOption : Byte {
  ixPrimary,
  ixUnique,
  ixDescending,
  ixCaseInsensitive,
  ixExpression,
  ixNonMaintained,
};
using TIndexOptions = TSet<TIndexOption>;

enum TProviderFlag : Byte { pfInUpdate, pfInWhere, pfInKey, pfHidden };
using TProviderFlags = TSet<TProviderFlag>;

enum TAutoRefreshFlag : Byte { arNone, arAutoInc, arDefault };

// A bookmark names a record of a data set; it stays valid while the record
// exists in that data set. Its bytes are the data set's business.
using TBookmark = String;
using TBookmarkStr = String;

// The name of a field type as the platform prints it ("String", "Integer" ...).
String FieldTypeName(TFieldType type);

// Event types.
using TDataSetNotifyEvent = TEvent<TDataSet*>;
using TDataSetErrorEvent = TEvent<TDataSet*, EDatabaseError*, TDataAction&>;
using TFilterRecordEvent = TEvent<TDataSet*, bool&>;
using TFieldNotifyEvent = TEvent<TField*>;
using TFieldGetTextEvent = TEvent<TField*, String&, bool>;
using TFieldSetTextEvent = TEvent<TField*, const String&>;
using TDataChangeEvent = TEvent<TObject*, TField*>;

// Published type records.
PTypeInfo TypeInfo_TFieldType();
PTypeInfo TypeInfo_TBlobType();
PTypeInfo TypeInfo_TFieldKind();
PTypeInfo TypeInfo_TFilterOption();
PTypeInfo TypeInfo_TFilterOptions();
PTypeInfo TypeInfo_TFieldAttribute();
PTypeInfo TypeInfo_TFieldAttributes();
PTypeInfo TypeInfo_TIndexOption();
PTypeInfo TypeInfo_TIndexOptions();
PTypeInfo TypeInfo_TProviderFlag();
PTypeInfo TypeInfo_TProviderFlags();
PTypeInfo TypeInfo_TAutoRefreshFlag();
PTypeInfo TypeInfo_TDataSetNotifyEvent();
PTypeInfo TypeInfo_TDataSetErrorEvent();
PTypeInfo TypeInfo_TFilterRecordEvent();
PTypeInfo TypeInfo_TFieldNotifyEvent();
PTypeInfo TypeInfo_TFieldGetTextEvent();
PTypeInfo TypeInfo_TFieldSetTextEvent();
PTypeInfo TypeInfo_TDataChangeEvent();

// Splits "A;B; C" into field names (blanks around each name dropped,
// empty names skipped).
std::vector<String> SplitFieldNames(const String& names);
