// Custom modules: what a non-form root class offers its designer. The
// data-module module refuses controls, so a data module holds only
// non-visual components.
#pragma once

#include "designintf/DesignIntf.h"

// Base of the custom modules the registry creates for roots of a class.
class TBaseCustomModule : public ICustomModule {
 public:
  TBaseCustomModule(TComponent* root, IDesigner* designer) : FRoot(root), FDesigner(designer) {}
  ~TBaseCustomModule() override = default;
  TComponent* Root() const { return FRoot; }
  IDesigner* Designer() const { return FDesigner; }

  void Activated() override {}
  void Saving() override {}
  String GetVerb(Integer index) override { return String(); }
  Integer GetVerbCount() override { return 0; }
  void ExecuteVerb(Integer index) override {}
  void PrepareItem(Integer index, TMenuItemWrapper* item) override {}
  void ValidateComponent(TComponent* component) override {}
  bool ValidateComponentClass(TClass componentClass) override { return true; }
  bool Nestable() override { return false; }

 private:
  TComponent* FRoot;
  IDesigner* FDesigner;
};

// The module of data modules: no verbs, no controls.
class TzDMCustomModule : public TBaseCustomModule {
 public:
  using TBaseCustomModule::TBaseCustomModule;
  // Raises "Can not add control to Data Module" for a control.
  void ValidateComponent(TComponent* component) override;
  // True only for classes that are not controls.
  bool ValidateComponentClass(TClass componentClass) override;
  // The root class this module designs: TDataModule.
  static TClass DesignClass();
};
