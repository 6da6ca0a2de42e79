// The state a grid cell is drawn in, shared by the standard grids and the
// data grid.
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/rtl/TypInfo.h"

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;
PTypeInfo TypeInfo_TGridDrawState();
