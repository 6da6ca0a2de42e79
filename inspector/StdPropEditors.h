// Puts the standard property editors and property categories in place: the
// editor classes by name, the catalogue's editor registrations (an editor
// class this build does not have leaves the type to its default editor),
// the event mapper that gives every event the script-aware editor, and the
// catalogue's categories. Runs once; registers the catalogue first.
#pragma once

void RegisterStandardPropertyEditors();
