// The isotope pattern as a small stick plot, for the result's tool tip: one stick per peak,
// as tall as its share of the tallest, over an axis of masses with whole-number ticks, and an
// axis of relative intensity from 0 to 100 %. Every size follows the font, so that the plot
// grows with the text of the tip.
#pragma once

#include "isotope_pattern/isotope_pattern.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <span>
#include <vector>

class QFontMetricsF;

struct PlotTick {
    // The tick's mark, from its axis outwards.
    QLineF mark;
    QString label;
    // Where the label is written, beside or under the tick.
    QRectF labelRect;
};

// Where everything of the plot goes, in logical pixels from the image's top left corner.
struct IsotopePlotLayout {
    QSizeF size;
    // Its bottom is the 0 % line, its top the 100 % line; its left side is the intensity axis.
    QRectF plotArea;
    // One per peak, in the peaks' order.
    std::vector<QRectF> sticks;
    std::vector<PlotTick> massTicks;
    std::vector<PlotTick> intensityTicks;
};

// Lays out the plot of `peaks` (by m/z, at least one) for text measured by `metrics`.
IsotopePlotLayout LayOutIsotopePlot(std::span<const IsotopePeak> peaks,
                                    const QFontMetricsF& metrics);

// The plot of `peaks` in `ink` with `font` on a transparent background, for a screen of
// `logicalDpi` (which turns the font's points into pixels) and `devicePixelRatio`.
QImage DrawIsotopePlot(std::span<const IsotopePeak> peaks, const QFont& font, const QColor& ink,
                       int logicalDpi, qreal devicePixelRatio);
