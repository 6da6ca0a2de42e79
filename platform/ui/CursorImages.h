// Pictures of the standard cursors for places that show a cursor beside its
// name (such as the list of an editor for cursor properties). They are this
// platform's own drawings, made with the canvas: black outlines on white, in
// a box of the system cursor size, transparent around the shape.
#pragma once

#include "platform/ui/Graphics.h"
#include "platform/ui/UITypes.h"

// The size of a system cursor picture in pixels.
Integer GetSystemMetricsCursorWidth();
Integer GetSystemMetricsCursorHeight();

// Draws the picture of a standard cursor with the top-left corner of its
// box at (x, y). crNone and numbers that name no standard cursor draw
// nothing. The canvas's pen and brush are left as they were.
void DrawCursorImage(TCanvas* canvas, Integer x, Integer y, TCursor cursor);
