// The exceptions of the data-access layer.
#pragma once

#include "platform/rtl/Exceptions.h"

class TComponent;

KORVEX_DECLARE_EXCEPTION(EDatabaseError, Exception);
KORVEX_DECLARE_EXCEPTION(EADOError, EDatabaseError);

// An error reported by an ODBC driver or the driver manager: the message of
// the first diagnostic record, with its five-character SQLSTATE and the
// driver's native code kept for callers that react to a particular one.
class EODBCError : public EDatabaseError {
 public:
  EODBCError(String message, String sqlState, Integer nativeError)
      : EDatabaseError(std::move(message)),
        FSQLState(std::move(sqlState)),
        FNativeError(nativeError) {}
  const char* ClassName() const override { return "EODBCError"; }
  const String& SQLState() const { return FSQLState; }
  Integer NativeError() const { return FNativeError; }

 private:
  String FSQLState;
  Integer FNativeError;
};

// Raises EDatabaseError; with a named component the message is prefixed by
// "<name>: " as the platform does.
[[noreturn]] void DatabaseError(const String& message, const TComponent* component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const String& format, const String& arg,
                                   const TComponent* component = nullptr);
