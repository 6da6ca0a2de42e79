// The fixed message texts of the data-access layer (the platform's wording).
#pragma once

// inline constexpr gives one definition that every including file shares. Each %s is a format
// argument; here it is the field name.
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SBookmarkNotFound = "Bookmark not found";
// Takes three arguments in order: the field name, the expected type and the actual type.
inline constexpr const char* SFieldTypeMismatch = "Type mismatch for field '%s', expecting: %s actual: %s";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SInvalidFieldSize = "Invalid field size";
// Takes four arguments: the rejected value, the field name, then the lowest and highest allowed
// values.
inline constexpr const char* SFieldRangeError =
    "%s is not a valid value for field '%s'. The allowed range is %s to %s";
// This and the next three texts take the rejected text first and the field name second.
inline constexpr const char* SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline constexpr const char* SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* SInvalidDateValue = "'%s' is not a valid date and time for field '%s'";
// Takes the field name, then the type that was asked for.
inline constexpr const char* SFieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr const char* SFieldIndexError = "Field index out of range";
inline constexpr const char* SIndexNotFound = "Index '%s' not found";
inline constexpr const char* SNoFieldIndexes = "No index currently active";
inline constexpr const char* SDataSetMissing = "Field '%s' has no dataset";
inline constexpr const char* SInvalidCalcType = "Field '%s' cannot be a calculated or lookup field";
inline constexpr const char* SFieldNameMissing = "Field name missing";
inline constexpr const char* SNotCalcFieldsMode = "Field '%s' can only be assigned while calculating fields";
// Takes one argument, the database name.
inline constexpr const char* SLoginError = "Cannot connect to database '%s'";
inline constexpr const char* SMissingSQL = "Missing SQL property";
inline constexpr const char* SNoTableName = "Missing TableName property";
inline constexpr const char* SNoProcedureName = "Missing ProcedureName property";
// The %s names the missing property, as the three fixed texts above do for SQL, TableName and
// ProcedureName.
inline constexpr const char* SMissingCommandText = "Missing %s property";
inline constexpr const char* SMissingConnection = "Missing Connection or ConnectionString";
inline constexpr const char* SNoResultSet = "CommandText does not return a result set";
inline constexpr const char* SNoDetailFilter = "Filter property cannot be used for detail tables";
inline constexpr const char* SProviderNotFound = "Provider cannot be found. It may not be properly installed.";
inline constexpr const char* SNoBaseTable =
    "Insufficient base table information for updating or refreshing.";
inline constexpr const char* SRowNotLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
// Takes one argument, the name that the remote data service is given by.
inline constexpr const char* SRDSNotAvailable =
    "The remote data service named by %s is not available on this system";
// Takes one argument, the file name.
inline constexpr const char* SInvalidDataFile = "'%s' is not a data set file of this system";
inline constexpr const char* SFilterSyntax = "Filter expression incorrectly formatted: %s";
inline constexpr const char* SNoFieldDefs = "No field definitions available";
