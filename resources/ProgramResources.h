// The program's own resources (palette icons, image strips, ...), compiled in
// from the files under resources/.
#pragma once

// Adds every compiled-in resource to the resource table of the runtime, so
// that TResourceStream and TBitmap::LoadFromResourceName find them by name.
// Calling it again registers the same data again, which changes nothing.
void RegisterProgramResources();
