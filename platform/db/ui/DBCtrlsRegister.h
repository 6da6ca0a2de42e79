// Registers the data-aware controls for streaming by name.
#pragma once

void RegisterDBControls();
