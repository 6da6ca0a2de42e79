// Conversions between the driver's values and types and the data-access
// layer's: result columns to field definitions, fetched values to field
// values, field and parameter values to bound parameters.
#pragma once

#include "platform/db/DBTypes.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/Variants.h"

// The field type, size and precision of a result column; enableBCD maps
// exact decimals to BCD fields (else to floats).
struct TColumnShape {
  TFieldType DataType = ftUnknown;
  Integer Size = 0;
  Integer Precision = 0;
  bool ReadOnly = false;
  bool Fixed = false;
};
TColumnShape ColumnShape(const TODBCColumn& column, bool enableBCD);

// A fetched value as the field of that type keeps it.
TVariant ODBCToVariant(TFieldType type, TODBCValue&& value);
// A field or parameter value as the driver gets it.
TODBCValue VariantToODBC(TFieldType type, const TVariant& value);
// The SQL type that a field type binds as (sqlUnknown: from the value).
SmallInt SqlTypeOf(TFieldType type);
