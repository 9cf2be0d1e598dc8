#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// The start of a span of `length` that begins at `start`, moved into [low, high) if it
// sticks out; a span longer than the range starts at `low`.
int FittedStart(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint FittedTopLeft(const QRect& window, const QRect& area) {
    return {FittedStart(window.left(), window.width(), area.left(), area.left() + area.width()),
            FittedStart(window.top(), window.height(), area.top(), area.top() + area.height())};
}

QScreen* ScreenAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}
