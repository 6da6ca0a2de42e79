// TFrmDsnEdit: the content of one document page. It pairs a design surface
// with a form designer, owns the designed form for the lifetime of the page,
// lets the page caption follow the root's name, and opens the editor of an
// action list dropped on the form.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"

class TDesignSurface;
class TzFormDesigner;
class TBitmap;

// Posted to the frame when an action list is inserted; its default editor
// opens once the new list is selected.
constexpr Cardinal WM_OPEN_DEFAULT_EDITOR = 0x0400 + 1;  // WM_USER + 1

class TFrmDsnEdit : public TFrame {
  DECLARE_CLASS(TFrmDsnEdit, TFrame)
 public:
  explicit TFrmDsnEdit(TComponent* owner);
  ~TFrmDsnEdit() override;

  // Makes form the designer's target and activates the designer; the frame
  // frees the form when it is destroyed.
  void DesignForm(TComponent* form);
  TComponent* DesignedRoot() const { return FDesignedRoot.Get(); }
  // The file the document was opened from or saved to ("" for a new one).
  String FileName;

  // Published parts.
  TDesignSurface* DesignSurface1 = nullptr;
  TzFormDesigner* FormDesigner = nullptr;

  // Published handlers.
  void FrameEnter(TObject* sender);
  void FormDesignerCanInsert(TObject* sender, TComponent* component, bool& accept);
  void FormDesignerCanRename(TObject* sender, TComponent* component, const String& newName,
                             bool& accept);

  void WndProc(TMessage& message) override;

 private:
  TComponentRef FDesignedRoot;
};

void RegisterDsnFrmClasses();
