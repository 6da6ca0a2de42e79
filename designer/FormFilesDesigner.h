// The form-file operations bound to a designer: writing and saving the
// designed root with the designer's event bindings put in place, merging a
// form file into the designed root, and finding the designer object
// behind a designer interface.
#pragma once

#include "formfiles/FormFiles.h"

class IDesigner;
class TzFormDesigner;

// The designer object behind the interface (nullptr: the designer
// manager's current designer). nullptr when there is none or the
// interface does not offer IDesignerSelf; EInvalidCast when the object
// behind it is no TzFormDesigner.
TzFormDesigner* DesignerFromInterface(IDesigner* designer);

// Writes the designer's root; the designer itself (when the root owns it)
// or a data module's container form are not written. Nothing happens
// without a designer.
// With a style, the root keeps the name, class and text style of its file.
void WriteDesignerToStream(TStream& stream, IDesigner* designer, bool asText,
                           const TFormFileStyle* style = nullptr);
// The same into a file; a failed write leaves an existing file as it was.
void SaveDesignerToFile(const String& fileName, IDesigner* designer, bool asText,
                        const TFormFileStyle* style = nullptr);

// Reads a form stream into the designer's existing root: objects whose
// name and class match components of the root update them, others are
// added. The bindings read are added to the designer's event-handler name
// store (a binding of the same event replaces the old one). The designer
// is told of the modification afterwards, also when the read fails.
void MergeStreamIntoDesigner(TStream& stream, IDesigner* designer, const TFormReadError& onError);
// The same from a file opened for reading with writing by others denied.
void MergeFileIntoDesigner(const String& fileName, IDesigner* designer,
                           const TFormReadError& onError);
