// The component classes korvex-dfm reads form files into.
#pragma once

// Registers every component class the program knows for streaming by name.
void RegisterFormClasses();
