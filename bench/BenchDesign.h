// A form of 1040 x 800 named Form1 for the designer benchmarks: the
// benchmark fills it with its controls, then starts the designer on it.
#pragma once

#include "designer/FormDesigner.h"
#include "platform/ui/Forms.h"
#include "registry/DesignEnvironment.h"

struct TBenchDesign {
  TForm* Form = nullptr;
  TzFormDesigner* Designer = nullptr;

  TBenchDesign() {
    Application->Initialize();
    InitDesignEnvironment();
    RegisterFormDesignerClasses();
    Form = new TForm(nullptr);
    Form->SetName("Form1");
    Form->SetBounds(0, 0, 1040, 800);
  }
  TBenchDesign(const TBenchDesign&) = delete;
  TBenchDesign& operator=(const TBenchDesign&) = delete;
  ~TBenchDesign() {
    delete Designer;
    delete Form;
  }
  // Starts designing the form.
  void StartDesigner() {
    Designer = new TzFormDesigner(nullptr);
    Designer->SetTarget(Form);
    Designer->SetActive(true);
  }
};
