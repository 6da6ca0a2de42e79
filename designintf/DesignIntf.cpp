/*
 * Keeps the single component-editor hook that GetComponentEditor calls; until
 * SetComponentEditorProc sets it, every component gets nullptr.
 */
#include "designintf/DesignIntf.h"

namespace {

TGetComponentEditorProc& EditorProc() {
  static TGetComponentEditorProc proc;
  return proc;
}

}  // namespace

void SetComponentEditorProc(TGetComponentEditorProc proc) { EditorProc() = std::move(proc); }

std::shared_ptr<IComponentEditor> GetComponentEditor(TComponent* component, IDesigner* designer) {
  if (!component || !EditorProc()) return nullptr;
  return EditorProc()(component, designer);
}
