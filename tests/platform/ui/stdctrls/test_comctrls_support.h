// Shared pieces of the Win32-page control tests: a form text around a few
// objects, and a fixture whose form is shown.
#pragma once

#include "StdTestSupport.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/ComCtrls.h"

// A form file's text with the objects (already indented by two spaces)
// between the form's properties and its end.
inline String FormText(const String& objects) {
  return "object Form1: TForm1\n"
         "  Left = 192\n"
         "  Top = 114\n"
         "  Width = 500\n"
         "  Height = 400\n"
         "  Caption = 'Form1'\n"
         "  Color = clBtnFace\n"
         "  Font.Charset = DEFAULT_CHARSET\n"
         "  Font.Color = clWindowText\n"
         "  Font.Height = -11\n"
         "  Font.Name = 'MS Sans Serif'\n"
         "  Font.Style = []\n"
         "  OldCreateOrder = False\n" +
         // Anchored children: the client size they were designed in.
         String(objects.find("\n    Anchors = ") != String::npos
                    ? "  DesignSize = (\n    492\n    373)\n"
                    : "") +
         "  PixelsPerInch = 96\n"
         "  TextHeight = 13\n" +
         objects + "end\n";
}

class ComCtrlsTest : public StdCtrlsTest {
 protected:
  // A control of class T on the shown form.
  template <class T>
  T* Make(TWinControl* parent = nullptr) {
    auto* c = new T(ShownForm());
    c->SetParent(parent ? parent : ShownForm());
    return c;
  }
};
