// Where the window goes on a screen that is too small for its place as laid out.
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;

// The top-left corner for `window` inside `area`: its own where it fits there, otherwise
// moved just enough to fit. A window wider or taller than the area is put at the area's
// left or top edge, so that its title bar and its first controls stay within reach.
QPoint FittedTopLeft(const QRect& window, const QRect& area);

// The screen that holds `point`, or the primary screen where none does.
QScreen* ScreenAt(const QPoint& point);
