// Shared set-up of the object tree tests: the program's registrations, a
// shown host form with the tree, a designed form with a designer, and
// helpers that read the nodes and drive the tree with the mouse.
#pragma once

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "designer/FormDesigner.h"
#include "objtree/ObjTreeFrame.h"
#include "objtree/VCLSprigs.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

class ObjTreeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class T>
  T* Add(TWinControl* parent, const String& name, Integer left, Integer top, Integer width,
         Integer height, TComponent* owner = nullptr) {
    auto* c = new T(owner ? owner : Form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
  }
  // Starts designing Form with the tree shown beside it.
  void Activate();
  // Runs the posted refresh of the tree.
  void Settle();
  // The nodes as indented lines ("Form1", "  Panel1", ...), every node
  // whether expanded or not.
  String Outline() const;
  TTreeNode* NodeOf(TPersistent* item) const;
  TTreeNode* NodeByText(const String& text) const;
  TPoint CenterOf(TTreeNode* node) const;
  void ClickNode(TTreeNode* node, TShiftState shift = {});
  // Presses on from, moves onto to (the cursor is read there) and releases.
  TCursor DragNode(TTreeNode* from, TTreeNode* to);
  std::vector<TComponent*> Selection() const { return Designer->Selection(); }

  TForm* Host = nullptr;
  TDesignerObjTree* Tree = nullptr;
  TForm* Form = nullptr;
  TzFormDesigner* Designer = nullptr;
};
