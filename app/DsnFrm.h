// TFrmDsnEdit: the content of one document page. It pairs a design surface
// with a form designer, owns the designed form for the lifetime of the page,
// lets the page caption follow the root's name, and opens the editor of an
// action list dropped on the form.
#pragma once

#include <memory>

#include "formfiles/FormFiles.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

class TDesignSurface;
class TzFormDesigner;
class TBitmap;

// Posted to the frame when an action list is inserted; its default editor
// opens once the new list is selected.
constexpr Cardinal WM_OPEN_DEFAULT_EDITOR = 0x0400 + 1;  // WM_USER + 1

// A form file read as File > Open reads it: a new root without an owner (a
// form, or a frame or data module when the file holds one), the event
// bindings kept as lines, and what the file said of itself.
struct TFormDocument {
  std::unique_ptr<TComponent> Form;
  TStringList Events;
  TFormFileStyle Style;
  String FileName;
};

// Reads fileName as File > Open does; read errors go to onError. Throws
// when the read stops (the root read so far is freed). A file's class does
// not say which kind of root it holds; its root's properties do:
// - a form stores what only forms have (PixelsPerInch, TextHeight, Caption,
//   ClientWidth/ClientHeight);
// - otherwise a frame stores its TabOrder,
// - and a data module nothing but OldCreateOrder, its place and size and
//   its events (OnCreate, OnDestroy).
// Everything else is read into a form.
std::unique_ptr<TFormDocument> ReadFormDocument(const String& fileName,
                                                const TFormReadError& onError);

class TFrmDsnEdit : public TFrame {
  DECLARE_CLASS(TFrmDsnEdit, TFrame)
 public:
  explicit TFrmDsnEdit(TComponent* owner);
  ~TFrmDsnEdit() override;

  // Makes form the designer's target and activates the designer; the frame
  // frees the form when it is destroyed.
  void DesignForm(TComponent* form);
  TComponent* DesignedRoot() const { return FDesignedRoot.Get(); }
  // Designs the document's form (unless the page designs it already) with
  // its bindings, and keeps its file name and style for Save.
  void DesignDocument(TFormDocument& document);
  // Writes the designed root as text, as File > Save does: the root keeps
  // the name, class and text style its file had. The page then belongs to
  // that file.
  void SaveDocument(const String& fileName);
  // The file the page came from or was last saved to (empty for New).
  const String& FileName() const { return FFileName; }
  // Recovered documents belong to the file they were recovered from.
  void SetFileName(const String& fileName) { FFileName = fileName; }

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
  String FFileName;
  TFormFileStyle FFileStyle;
};

void RegisterDsnFrmClasses();
