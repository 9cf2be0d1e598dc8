#include "ui/isotope_plot.h"

#include "numbers/weight_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The plot area in lines of text: wide enough for a protein's few dozen peaks to stand
// apart, small enough to sit beside the composition.
constexpr double PlotWidthInLines = 14.0;
constexpr double PlotHeightInLines = 5.0;
// Room between the outermost sticks and the ends of the mass axis, as a share of its length,
// so that no stick hides in the intensity axis.
constexpr double AxisEndShare = 0.08;
// The narrowest stretch of masses shown, in u: a lone peak stands among a few ticks, not
// alone on an axis without a scale.
constexpr double NarrowestMassRange = 4.0;

// The stretch of masses the mass axis shows and where it lies.
struct MassAxis {
    double lowest;
    double highest;
    // The x of the lowest and the highest mass.
    double left;
    double right;

    // False when the masses are so large that a few u are below a double's resolution: the
    // axis then has one place, its middle.
    bool Resolved() const { return highest > lowest; }

    double X(double mass) const {
        if (!Resolved()) {
            return (left + right) / 2.0;
        }
        return left + (mass - lowest) / (highest - lowest) * (right - left);
    }
};

MassAxis MakeMassAxis(std::span<const IsotopePeak> peaks, const QRectF& plotArea) {
    double lowest = peaks.front().massToCharge;
    double highest = peaks.back().massToCharge;
    if (highest - lowest < NarrowestMassRange) {
        const double middle = lowest + (highest - lowest) / 2.0;
        lowest = middle - NarrowestMassRange / 2.0;
        highest = middle + NarrowestMassRange / 2.0;
    }
    const double end = plotArea.width() * AxisEndShare;
    return {lowest, highest, plotArea.left() + end, plotArea.right() - end};
}

// Masses are labelled in whole u, as the peaks lie about 1 u apart, and written as the weight
// is: a huge mass shows the digits the weight shows, then zeros.
QString MassLabel(double mass) {
    return QString::fromStdString(FormatWeight(mass, 0));
}

// The smallest of 1, 2, 5, 10, 20, 50 ... u that is at least `least`.
double TickStep(double least) {
    for (double decade = 1.0;; decade *= 10.0) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            if (!(multiple * decade < least)) {
                return multiple * decade;
            }
        }
    }
}

// Ticks under the mass axis at `axisY`, their labels centred under them and at least a line's
// height apart.
std::vector<PlotTick> MassTicks(const MassAxis& axis, const QFontMetricsF& metrics, double axisY,
                                double tickLength) {
    const auto tick = [&](double mass) {
        const double x = axis.X(mass);
        const QString label = MassLabel(mass);
        const double width = metrics.horizontalAdvance(label);
        return PlotTick{QLineF(x, axisY, x, axisY + tickLength), label,
                        QRectF(x - width / 2.0, axisY + tickLength, width, metrics.height())};
    };
    if (!axis.Resolved()) {
        return {tick(axis.lowest)};
    }
    const double widestLabel =
        std::max(metrics.horizontalAdvance(MassLabel(std::floor(axis.lowest))),
                 metrics.horizontalAdvance(MassLabel(std::ceil(axis.highest))));
    const double unitsPerPixel = (axis.highest - axis.lowest) / (axis.right - axis.left);
    const double step = TickStep((widestLabel + metrics.height()) * unitsPerPixel);
    const double first = std::ceil(axis.lowest / step) * step;
    const double count = std::floor((axis.highest - first) / step);
    std::vector<PlotTick> ticks;
    for (double index = 0.0; index <= count; ++index) {
        ticks.push_back(tick(first + index * step));
    }
    return ticks;
}

// Ticks left of the intensity axis at 0, 50 and 100 %, the unit written once, at the top.
std::vector<PlotTick> IntensityTicks(const QRectF& plotArea, const QFontMetricsF& metrics,
                                     double tickLength, double gap) {
    std::vector<PlotTick> ticks;
    for (const int percent : {0, 50, 100}) {
        const double y = plotArea.bottom() - plotArea.height() * percent / 100.0;
        const QString label = percent == 100 ? QStringLiteral("100 %") : QString::number(percent);
        const double width = metrics.horizontalAdvance(label);
        const double labelRight = plotArea.left() - tickLength - gap;
        ticks.push_back(
            {QLineF(plotArea.left() - tickLength, y, plotArea.left(), y), label,
             QRectF(labelRight - width, y - metrics.height() / 2.0, width, metrics.height())});
    }
    return ticks;
}

void Translate(IsotopePlotLayout& layout, const QPointF& offset) {
    layout.plotArea.translate(offset);
    for (QRectF& stick : layout.sticks) {
        stick.translate(offset);
    }
    for (std::vector<PlotTick>* ticks : {&layout.massTicks, &layout.intensityTicks}) {
        for (PlotTick& tick : *ticks) {
            tick.mark.translate(offset);
            tick.labelRect.translate(offset);
        }
    }
}

// An image of `size` logical pixels, `devicePixelRatio` times as many device pixels, on which
// a font of so many points is as large as on a screen of `logicalDpi`.
QImage Canvas(const QSizeF& size, int logicalDpi, qreal devicePixelRatio) {
    QImage image((size * devicePixelRatio).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    const int dotsPerMeter = qRound(logicalDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

IsotopePlotLayout LayOutIsotopePlot(std::span<const IsotopePeak> peaks,
                                    const QFontMetricsF& metrics) {
    const double line = metrics.height();
    const double tickLength = std::round(line / 4.0);
    const double gap = std::round(line / 4.0);
    IsotopePlotLayout layout;
    const double labelColumn = metrics.horizontalAdvance(QStringLiteral("100 %"));
    layout.plotArea =
        QRectF(std::ceil(labelColumn + gap + tickLength), std::ceil(line / 2.0),
               std::round(PlotWidthInLines * line), std::round(PlotHeightInLines * line));
    const QRectF& area = layout.plotArea;

    const MassAxis axis = MakeMassAxis(peaks, area);
    const double tallest = TallestPeakProbability(peaks);
    const double stickWidth = std::max(1.0, std::round(line / 6.0));
    for (const IsotopePeak& peak : peaks) {
        const double height = area.height() * (peak.probability / tallest);
        const double left = std::round(axis.X(peak.massToCharge) - stickWidth / 2.0);
        layout.sticks.emplace_back(left, area.bottom() - height, stickWidth, height);
    }
    layout.massTicks = MassTicks(axis, metrics, area.bottom(), tickLength);
    layout.intensityTicks = IntensityTicks(area, metrics, tickLength, gap);

    // The image holds every label whole: a mass label may stand out past the axis' ends.
    QRectF bounds = area;
    for (const std::vector<PlotTick>* ticks : {&layout.massTicks, &layout.intensityTicks}) {
        for (const PlotTick& tick : *ticks) {
            bounds |= tick.labelRect;
        }
    }
    // By whole pixels, which keep the sticks on the pixel grid.
    const QPointF corner(std::floor(bounds.left()), std::floor(bounds.top()));
    Translate(layout, -corner);
    layout.size =
        QSizeF(std::ceil(bounds.right() - corner.x()), std::ceil(bounds.bottom() - corner.y()));
    return layout;
}

QImage DrawIsotopePlot(std::span<const IsotopePeak> peaks, const QFont& font, const QColor& ink,
                       int logicalDpi, qreal devicePixelRatio) {
    const QImage measure = Canvas(QSizeF(1, 1), logicalDpi, 1.0);
    const IsotopePlotLayout layout = LayOutIsotopePlot(peaks, QFontMetricsF(font, &measure));
    QImage image = Canvas(layout.size, logicalDpi, devicePixelRatio);

    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QPen(ink, 1.0));
    const QRectF& area = layout.plotArea;
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    for (const PlotTick& tick : layout.massTicks) {
        painter.drawLine(tick.mark);
        painter.drawText(tick.labelRect, Qt::AlignCenter, tick.label);
    }
    for (const PlotTick& tick : layout.intensityTicks) {
        painter.drawLine(tick.mark);
        painter.drawText(tick.labelRect, Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    for (const QRectF& stick : layout.sticks) {
        painter.fillRect(stick, ink);
    }
    return image;
}
