// Registers the classes of the data-access layer for streaming by name
// (the field classes, the data source and the SQL components). Call it once
// at start-up; static libraries drop registrations made by initialisers.
#pragma once

void RegisterDBClasses();
