// Activation and deactivation of the designer on a form root.
#include <gtest/gtest.h>

#include "designer/FormDesigner.h"

namespace {

TEST(DesignerActivation, ActivationNeedsARoot) {
  TzFormDesigner designer(nullptr);
  try {
    designer.SetActive(true);
    FAIL() << "activation without root must fail";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Designer have not any Root Component");
  }
  EXPECT_FALSE(designer.Active());
}

}  // namespace
