// The platform's exception classes. Every error of the platform and the
// product is an Exception carrying a fixed message text.
#pragma once

#include <exception>

#include "platform/rtl/Types.h"

// Derives from std::exception so that a catch of std::exception also takes every platform error.
// what() returns the stored message text. ClassName is virtual, so a handler holding a base
// reference still gets the most derived name.
class Exception : public std::exception {
 public:
  explicit Exception(String message) : FMessage(std::move(message)) {}
  const String& Message() const { return FMessage; }
  void SetMessage(String message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }
  // The class name as the platform names it ("EReadError" ...).
  virtual const char* ClassName() const { return "Exception"; }

 private:
  String FMessage;
};

// Each use declares a class that inherits Base's constructors, so it takes a message String just
// like Exception. Its ClassName returns Name stringized. For example,
// KORVEX_DECLARE_EXCEPTION(EReadError, EFilerError) gives a class whose ClassName is "EReadError",
// and a catch of EFilerError or EStreamError also takes it.
#define KORVEX_DECLARE_EXCEPTION(Name, Base)                    \
  class Name : public Base {                                    \
   public:                                                      \
    using Base::Base;                                           \
    const char* ClassName() const override { return #Name; }   \
  }

// A silent abort: stops an operation without showing a message.
KORVEX_DECLARE_EXCEPTION(EAbort, Exception);
KORVEX_DECLARE_EXCEPTION(EConvertError, Exception);
KORVEX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KORVEX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KORVEX_DECLARE_EXCEPTION(EInvalidPointer, Exception);
KORVEX_DECLARE_EXCEPTION(EComponentError, Exception);
KORVEX_DECLARE_EXCEPTION(EPropertyError, Exception);
KORVEX_DECLARE_EXCEPTION(EListError, Exception);
KORVEX_DECLARE_EXCEPTION(EStringListError, Exception);
KORVEX_DECLARE_EXCEPTION(EOutOfResources, Exception);
KORVEX_DECLARE_EXCEPTION(EVariantError, Exception);
KORVEX_DECLARE_EXCEPTION(EMathError, Exception);
KORVEX_DECLARE_EXCEPTION(ERangeError, Exception);
KORVEX_DECLARE_EXCEPTION(EStreamError, Exception);
// The stream errors form a tree. EFOpenError, EFCreateError and EFilerError derive from
// EStreamError, and EReadError, EWriteError, EClassNotFound and EMethodNotFound derive from
// EFilerError, so catching EStreamError takes all of them.
KORVEX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KORVEX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KORVEX_DECLARE_EXCEPTION(EFilerError, EStreamError);
KORVEX_DECLARE_EXCEPTION(EReadError, EFilerError);
KORVEX_DECLARE_EXCEPTION(EWriteError, EFilerError);
KORVEX_DECLARE_EXCEPTION(EParserError, Exception);
KORVEX_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KORVEX_DECLARE_EXCEPTION(EResNotFound, Exception);
KORVEX_DECLARE_EXCEPTION(EMethodNotFound, EFilerError);
KORVEX_DECLARE_EXCEPTION(EIniFileException, Exception);
KORVEX_DECLARE_EXCEPTION(EOSError, Exception);
