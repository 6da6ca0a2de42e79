// Registration of every standard control class for streaming by name.
#pragma once

void RegisterStandardControls();
