/*
 * Linearises a colour's channels, weights them into a luminance, and derives from it the contrast
 * ratio and the choice between black and white text.
 */
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double LinearChannel(int value) {
    const double channel = value / 255.0;
    // 0.04045 * 255 is about 10.3, so channel values 0 to 10 take the straight line.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
           0.0722 * LinearChannel(rgb.blue());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextColor(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
