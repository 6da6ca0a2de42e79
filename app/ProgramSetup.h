// The registrations korvex-designer makes at start-up, before any window:
// the design environment, every component class, the program's resources,
// the palette catalogue and the main window's classes. Tests and
// benchmarks of the program start the same way.
#pragma once

// Runs once per process; later calls do nothing.
void RegisterDesignerProgram();
