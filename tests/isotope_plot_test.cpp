// The tool tip's stick plot of an isotope pattern: the sticks stand where their masses and
// intensities put them, the ticks tell the truth about the masses, every label is readable
// and inside the image, and the image shows what the layout says.
#include "formula/evaluation.h"
#include "isotope_pattern/isotope_pattern.h"
#include "ui/isotope_plot.h"

#include <QFontMetricsF>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

std::vector<IsotopePeak> PatternOf(const QString& formula) {
    const QByteArray text = formula.toLatin1();
    const FormulaOutcome evaluated =
        EvaluateFormula(std::string_view(text.constData()), {.composition = true});
    const IsotopePatternOutcome pattern = ComputeIsotopePattern(evaluated.composition, nullptr, {});
    if (evaluated.failed || pattern.failed || pattern.peaks.empty()) {
        qFatal("no isotope pattern for %s", text.constData());
    }
    return pattern.peaks;
}

QFont PixelFont(int pixelSize) {
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

double Tallest(const std::vector<IsotopePeak>& peaks) {
    double tallest = 0.0;
    for (const IsotopePeak& peak : peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    return tallest;
}

bool IsInk(QRgb pixel) {
    return qAlpha(pixel) > 128 && qGray(pixel) < 64;
}

} // namespace

class IsotopePlotTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void growsWithTheFont();
    void drawsWhatItLaysOut();
};

void IsotopePlotTest::layout_data() {
    QTest::addColumn<QString>("formula");
    QTest::newRow("chlorobenzene: M and a third of it at M+2") << "C6H5Cl";
    QTest::newRow("caffeine: a tall M, a short tail") << "C8H10N4O2";
    QTest::newRow("insulin: a dozen peaks, ticks every few u") << "C254H377N65O75S6";
    QTest::newRow("dibromobenzene: 1:2:1, 2 u apart") << "C6H4Br2";
    QTest::newRow("hydrogen: two peaks 1 u apart, axis widened") << "H2";
    QTest::newRow("fluorine: one peak among ticks") << "F";
    QTest::newRow("masses past a double's unit: one place") << "F1000000000000000000000000000000";
}

void IsotopePlotTest::layout() {
    QFETCH(QString, formula);
    const std::vector<IsotopePeak> peaks = PatternOf(formula);
    const QFontMetricsF metrics(PixelFont(13));
    const IsotopePlotLayout plot = LayOutIsotopePlot(peaks, metrics);
    const QRectF image(QPointF(0, 0), plot.size);
    const QRectF& area = plot.plotArea;

    QVERIFY(image.contains(area));
    QCOMPARE(plot.sticks.size(), peaks.size());
    const double tallest = Tallest(peaks);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const QRectF& stick = plot.sticks[i];
        QVERIFY(area.contains(stick.topLeft()) && stick.right() <= area.right());
        QCOMPARE(stick.bottom(), area.bottom());
        QVERIFY(qAbs(stick.height() - area.height() * (peaks[i].probability / tallest)) < 1e-9);
        if (i > 0) {
            QVERIFY2(plot.sticks[i - 1].right() < stick.left(), "sticks touch");
        }
    }

    // Neighbouring labels are apart; every tick and its label lie in the image.
    QVERIFY(!plot.massTicks.empty());
    for (std::size_t i = 0; i < plot.massTicks.size(); ++i) {
        const PlotTick& tick = plot.massTicks[i];
        QVERIFY(image.contains(tick.labelRect));
        QVERIFY(tick.labelRect.width() >= metrics.horizontalAdvance(tick.label));
        QCOMPARE(tick.mark.p1().y(), area.bottom());
        if (i > 0) {
            QVERIFY2(plot.massTicks[i - 1].labelRect.right() < tick.labelRect.left(),
                     qPrintable(tick.label));
        }
    }
    // A tick stands left of a stick exactly when its mass is lower, to within a pixel where
    // the two masses round together. With two sticks or more, a tick stands where the
    // sticks' scale puts its mass.
    const auto stickX = [&](std::size_t i) { return plot.sticks[i].center().x(); };
    for (const PlotTick& tick : plot.massTicks) {
        bool whole = false;
        const double mass = tick.label.toDouble(&whole);
        QVERIFY2(whole && !tick.label.contains(QLatin1Char('.')), qPrintable(tick.label));
        const double x = tick.mark.p1().x();
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const double dx = x - stickX(i);
            const double dm = mass - peaks[i].massToCharge;
            QVERIFY2(qAbs(dx) <= 1.0 || (dx > 0) == (dm > 0), qPrintable(tick.label));
        }
        if (peaks.size() > 1) {
            const std::size_t last = peaks.size() - 1;
            const double pixelsPerUnit =
                (stickX(last) - stickX(0)) / (peaks[last].massToCharge - peaks[0].massToCharge);
            QVERIFY2(qAbs(x - (stickX(0) + (mass - peaks[0].massToCharge) * pixelsPerUnit)) <= 1.0,
                     qPrintable(tick.label));
        }
    }

    QStringList intensityLabels;
    for (const PlotTick& tick : plot.intensityTicks) {
        intensityLabels << tick.label;
        QVERIFY(image.contains(tick.labelRect));
        QVERIFY(tick.labelRect.right() < area.left());
        QCOMPARE(tick.mark.p2().x(), area.left());
    }
    QCOMPARE(intensityLabels, QStringList({"0", "50", "100 %"}));
    QCOMPARE(plot.intensityTicks.front().mark.p1().y(), area.bottom());
    QCOMPARE(plot.intensityTicks.back().mark.p1().y(), area.top());
}

// Larger text makes a larger plot, in proportion: its labels stay as far apart.
void IsotopePlotTest::growsWithTheFont() {
    const std::vector<IsotopePeak> peaks = PatternOf(QStringLiteral("C6H5Cl"));
    const IsotopePlotLayout normal = LayOutIsotopePlot(peaks, QFontMetricsF(PixelFont(12)));
    const IsotopePlotLayout large = LayOutIsotopePlot(peaks, QFontMetricsF(PixelFont(24)));
    for (const double ratio :
         {large.size.width() / normal.size.width(), large.size.height() / normal.size.height(),
          large.plotArea.height() / normal.plotArea.height()}) {
        QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
    }
    QCOMPARE(large.massTicks.size(), normal.massTicks.size());
}

// The image holds the layout's sticks in the ink, on a transparent ground between them, at
// twice the pixels on a screen that asks for it, with the font as large as on that screen.
void IsotopePlotTest::drawsWhatItLaysOut() {
    const std::vector<IsotopePeak> peaks = PatternOf(QStringLiteral("C6H4Br2"));
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    const int logicalDpi = 144;
    const qreal ratio = 2.0;
    const QImage image = DrawIsotopePlot(peaks, font, Qt::black, logicalDpi, ratio);

    QImage screen(1, 1, QImage::Format_ARGB32);
    screen.setDotsPerMeterX(qRound(logicalDpi / 0.0254));
    screen.setDotsPerMeterY(qRound(logicalDpi / 0.0254));
    const IsotopePlotLayout plot = LayOutIsotopePlot(peaks, QFontMetricsF(font, &screen));
    QCOMPARE(image.deviceIndependentSize(), plot.size);
    QCOMPARE(image.size(), (plot.size * ratio).toSize());

    const auto pixel = [&](const QPointF& at) { return image.pixel((at * ratio).toPoint()); };
    for (std::size_t i = 0; i < plot.sticks.size(); ++i) {
        const QRectF& stick = plot.sticks[i];
        if (stick.height() >= 2.0) {
            QVERIFY(IsInk(pixel(stick.center())));
            QVERIFY(IsInk(pixel(QPointF(stick.center().x(), stick.top() + 0.5))));
            QCOMPARE(qAlpha(pixel(QPointF(stick.center().x(), stick.top() - 2.0))), 0);
        }
        if (i > 0) {
            const QPointF between((plot.sticks[i - 1].right() + stick.left()) / 2.0,
                                  plot.plotArea.center().y());
            QCOMPARE(qAlpha(pixel(between)), 0);
        }
    }
}

QTEST_MAIN(IsotopePlotTest)
#include "isotope_plot_test.moc"
