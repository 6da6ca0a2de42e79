/*
 * Converts between what the ODBC wrapper describes and fetches and what the data-access layer
 * stores. ColumnShape maps a described result column to a field type, size and precision.
 * ODBCToVariant turns a fetched TODBCValue into the variant that a field of a given type holds.
 * VariantToODBC and SqlTypeOf work the other way for parameters: the first builds the value to
 * send and the second the SQL type to bind it as. All decimal text in both directions goes through
 * PointSettings, so a '.' separator is used whatever the user's locale settings are.
 */
#include "platform/db/ODBCConvert.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {

// Built once on first call, as a function-local static. The fixed '.' matches the decimal text
// that ODBC drivers exchange in SQL_C_CHAR numerics.
const TFormatSettings& PointSettings() {
  static const TFormatSettings s = [] {
    TFormatSettings f;
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
  }();
  return s;
}

// Columns longer than this are memos or blobs.
constexpr UInt64 MaxStringSize = 8192;

// The check ignores case, so "LONGBLOB" and "Image" both count. A binary column with such a type
// name becomes ftBlob even when it reports a small size.
bool IsBlobType(const String& typeName) {
  String t = LowerCase(typeName);
  return t.find("blob") != String::npos || t == "bytea" || t == "image";
}

}  // namespace

// Auto-increment columns are always read-only, even if the driver reports them as updatable.
TColumnShape ColumnShape(const TODBCColumn& c, bool enableBCD) {
  TColumnShape s;
  s.ReadOnly = c.ReadOnly || c.AutoIncrement;
  auto text = [&](TFieldType str, TFieldType memo) {
    // A size of 0 means the driver reported no length. For example, VARCHAR(255) becomes ftString
    // with Size 255, while VARCHAR(10000) becomes ftMemo with Size 0.
    if (c.Size == 0 || c.Size > MaxStringSize) {
      s.DataType = memo;
    } else {
      s.DataType = str;
      s.Size = Integer(c.Size);
    }
  };
  switch (c.SqlType) {
    case sqlChar:
      text(ftFixedChar, ftMemo);
      // Fixed is set only when the column stayed a fixed-char field; a CHAR that was turned into a
      // memo is not fixed.
      s.Fixed = s.DataType == ftFixedChar;
      break;
    case sqlVarchar: text(ftString, ftMemo); break;
    case sqlLongVarchar: s.DataType = ftMemo; break;
    case sqlWChar:
      text(ftFixedWideChar, ftWideMemo);
      s.Fixed = s.DataType == ftFixedWideChar;
      break;
    case sqlWVarchar: text(ftWideString, ftWideMemo); break;
    case sqlWLongVarchar: s.DataType = ftWideMemo; break;
    case sqlNumeric:
    case sqlDecimal:
      // For example, NUMERIC(10,2) becomes ftBCD with Size 2 and Precision 10. NUMERIC(20,2) and
      // NUMERIC(10,6) become ftFMTBcd.
      if (!enableBCD) {
        s.DataType = ftFloat;
      } else if (c.Size <= 18 && c.Decimals <= 4) {
        s.DataType = ftBCD;
        s.Size = c.Decimals;
        s.Precision = Integer(c.Size);
      } else {
        s.DataType = ftFMTBcd;
        s.Size = c.Decimals;
        s.Precision = Integer(c.Size);
      }
      break;
    case sqlTinyint:
    // BIGINT stays ftLargeint even when it auto-increments. Only 8-bit to 32-bit integers become
    // ftAutoInc.
    case sqlSmallint: s.DataType = c.AutoIncrement ? ftAutoInc : ftSmallint; break;
    case sqlInteger: s.DataType = c.AutoIncrement ? ftAutoInc : ftInteger; break;
    case sqlBigint: s.DataType = ftLargeint; break;
    case sqlReal:
    case sqlFloat:
    case sqlDouble: s.DataType = ftFloat; break;
    case sqlBit: s.DataType = ftBoolean; break;
    case sqlDate: s.DataType = ftDate; break;
    case sqlTime: s.DataType = ftTime; break;
    case sqlTimestamp: s.DataType = ftDateTime; break;
    case sqlBinary:
      if (IsBlobType(c.TypeName) || c.Size == 0 || c.Size > MaxStringSize) {
        s.DataType = ftBlob;
      } else {
        s.DataType = ftBytes;
        s.Size = Integer(c.Size);
      }
      break;
    case sqlVarBinary:
      if (IsBlobType(c.TypeName) || c.Size == 0 || c.Size > MaxStringSize) {
        s.DataType = ftBlob;
      } else {
        s.DataType = ftVarBytes;
        s.Size = Integer(c.Size);
      }
      break;
    case sqlLongVarBinary: s.DataType = ftBlob; break;
    case sqlGuid:
      s.DataType = ftGuid;
      s.Size = 38;
      break;
    // Unknown SQL types are treated as wide text. This matches TODBCStatement::Value, which reads
    // any other type as SQL_C_WCHAR.
    default: text(ftWideString, ftWideMemo); break;
  }
  return s;
}

TVariant ODBCToVariant(TFieldType type, TODBCValue&& v) {
  switch (v.Kind) {
    case TODBCValue::vkNull: return TVariant::Null();
    case TODBCValue::vkInteger:
      switch (type) {
        case ftLargeint: return TVariant(v.I);
        case ftFloat: case ftCurrency: return TVariant(double(v.I));
        // Multiplies the raw integer by 10000 before storing it; for example, 7 gives
        // Currency{70000}.
        case ftBCD: return TVariant(Currency{v.I * 10000});
        case ftFMTBcd: return TVariant(IntToStr(v.I));
        case ftBoolean: return TVariant(v.I != 0);
        case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftWideMemo:
          return TVariant(IntToStr(v.I));
        default:
          // An Int64 that fits in 32 bits becomes an Integer variant; anything larger stays Int64.
          if (v.I >= INT32_MIN && v.I <= INT32_MAX) return TVariant(Integer(v.I));
          return TVariant(v.I);
      }
    case TODBCValue::vkFloat:
      switch (type) {
        case ftBCD: return TVariant::FromCurrency(v.F);
        case ftFMTBcd: return TVariant(FloatToStr(v.F, 15, PointSettings()));
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
          // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
          return TVariant(Integer(std::llround(v.F)));
        case ftLargeint: return TVariant(Int64(std::llround(v.F)));
        case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftWideMemo:
          return TVariant(FloatToStr(v.F, 15, PointSettings()));
        default: return TVariant(v.F);
      }
    case TODBCValue::vkBoolean: return TVariant(v.I != 0);
    case TODBCValue::vkDate:
    case TODBCValue::vkTime:
    case TODBCValue::vkDateTime: return TVariant::FromDate(v.F);
    case TODBCValue::vkNumeric:
      switch (type) {
        case ftBCD: {
          Currency c;
          if (TryStrToCurr(v.S, c, PointSettings())) return TVariant(c);
          return TVariant::Null();
        }
        case ftFMTBcd: return TVariant(std::move(v.S));
        // If integer parsing fails, for example on "12.50", control falls through to the float
        // parse and yields 12.5. Text that parses as neither is kept as a string.
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: {
          Int64 i;
          if (TryStrToInt64(v.S, i)) return type == ftLargeint ? TVariant(i) : TVariant(Integer(i));
          [[fallthrough]];
        }
        default: {
          double d;
          if (TryStrToFloat(v.S, d, PointSettings())) return TVariant(d);
          return TVariant(std::move(v.S));
        }
      }
    case TODBCValue::vkText:
      switch (type) {
        case ftBoolean: {
          String t = LowerCase(v.S);
          // Case-insensitive: "1", "t", "true", "y" and "yes" give true. Any other text, including
          // garbage, gives false rather than Null.
          return TVariant(t == "1" || t == "t" || t == "true" || t == "y" || t == "yes");
        }
        // Unparsable text becomes Null for numeric fields, not zero.
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: {
          Integer i;
          return TryStrToInt(v.S, i) ? TVariant(i) : TVariant::Null();
        }
        case ftLargeint: {
          Int64 i;
          return TryStrToInt64(v.S, i) ? TVariant(i) : TVariant::Null();
        }
        case ftFloat: case ftCurrency: {
          double d;
          return TryStrToFloat(v.S, d, PointSettings()) ? TVariant(d) : TVariant::Null();
        }
        case ftBCD: {
          Currency c;
          return TryStrToCurr(v.S, c, PointSettings()) ? TVariant(c) : TVariant::Null();
        }
        default: return TVariant(std::move(v.S));
      }
    case TODBCValue::vkBytes: return TVariant(std::move(v.S));
  }
  // Reached only for a Kind that none of the cases above handle.
  return TVariant::Null();
}

// The field type decides first. Only types with no case below fall back to the variant's own type.
TODBCValue VariantToODBC(TFieldType type, const TVariant& value) {
  if (VarIsClear(value)) return TODBCValue::Null();
  switch (type) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftTypedBinary: case ftOraBlob:
      return TODBCValue::Bytes(value.AsString());
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftWideMemo:
    case ftFmtMemo: case ftGuid: case ftOraClob:
      return TODBCValue::Text(value.AsString());
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return TODBCValue::Integer(value.AsInt64());
    case ftFloat: case ftCurrency: return TODBCValue::Float(value.AsDouble());
    case ftBCD: return TODBCValue::Numeric(CurrToStr(value.AsCurrency(), PointSettings()));
    case ftFMTBcd:
      // Decimal text that is already a string passes through unchanged, so its digits are not
      // rounded through a double.
      if (VarIsStr(value)) return TODBCValue::Numeric(value.AsString());
      return TODBCValue::Numeric(FloatToStr(value.AsDouble(), 15, PointSettings()));
    case ftBoolean: return TODBCValue::Boolean(value.AsBoolean());
    case ftDate: return TODBCValue::Date(value.AsDate());
    case ftTime: return TODBCValue::Time(value.AsDate());
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return TODBCValue::DateTime(value.AsDate());
    default: break;
  }
  // By the value's own kind.
  switch (value.VarType()) {
    case varBoolean: return TODBCValue::Boolean(value.AsBoolean());
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return TODBCValue::Integer(value.AsInt64());
    case varSingle: case varDouble: return TODBCValue::Float(value.AsDouble());
    case varCurrency: return TODBCValue::Numeric(CurrToStr(value.AsCurrency(), PointSettings()));
    case varDate: return TODBCValue::DateTime(value.AsDate());
    default: return TODBCValue::Text(value.AsString());
  }
}

// Both narrow and wide text fields bind as wide SQL types, because the statement sends all text as
// UTF-16.
SmallInt SqlTypeOf(TFieldType type) {
  switch (type) {
    case ftString: case ftGuid: return sqlWVarchar;
    case ftFixedChar: case ftFixedWideChar: return sqlWChar;
    case ftWideString: return sqlWVarchar;
    case ftMemo: case ftWideMemo: case ftFmtMemo: case ftOraClob: return sqlWLongVarchar;
    case ftSmallint: return sqlSmallint;
    case ftInteger: case ftWord: case ftAutoInc: return sqlInteger;
    case ftLargeint: return sqlBigint;
    case ftFloat: case ftCurrency: return sqlDouble;
    case ftBCD: case ftFMTBcd: return sqlNumeric;
    case ftBoolean: return sqlBit;
    case ftDate: return sqlDate;
    case ftTime: return sqlTime;
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return sqlTimestamp;
    case ftBytes: return sqlBinary;
    case ftVarBytes: return sqlVarBinary;
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftOraBlob: return sqlLongVarBinary;
    default: return sqlUnknown;
  }
}
