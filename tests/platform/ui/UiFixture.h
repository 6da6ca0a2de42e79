// Shared set-up of the UI tests: a shown form on the offscreen platform,
// the modal seam cleared before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "TestControls.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"

#include <cstring>

// Records handler calls; handlers are wired with MakeMethod.
class TRecorder : public TObject {
 public:
  Integer Clicks = 0;
  Integer MouseDowns = 0;
  TPoint LastDown;
  TObject* LastSender = nullptr;
  Integer Throws = 0;
  void Click(TObject* sender) {
    ++Clicks;
    LastSender = sender;
  }
  void MouseDown(TObject* sender, TMouseButton, TShiftState, Integer x, Integer y) {
    ++MouseDowns;
    LastSender = sender;
    LastDown = {x, y};
  }
  void Boom(TObject*) {
    ++Throws;
    throw Exception("Boom in a click handler");
  }
  void BlockX(TObject*, WideChar& key) {
    if (key == u'x') key = 0;
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestControls();
    Application->Initialize();
    ModalSeam::Clear();
    Form = new TForm(nullptr);
    Form->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override {
    delete Form;
    TestInput::Flush();
    ModalSeam::Clear();
  }
  void ShowForm() {
    Form->Show();
    TestInput::Flush();
  }
  TForm* Form = nullptr;
  TRecorder Rec;
};
