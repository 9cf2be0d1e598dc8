// Contrast between a text colour and its background, as WCAG 2 defines it.
#pragma once

#include <QColor>

// Relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& color);

// (lighter + 0.05) / (darker + 0.05): from 1 (no contrast) to 21 (black on white). Normal
// text needs at least 4.5.
double ContrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever contrasts more with `background`.
QColor ReadableTextColor(const QColor& background);
