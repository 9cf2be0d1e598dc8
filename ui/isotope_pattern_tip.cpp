#include "ui/isotope_pattern_tip.h"

#include "numbers/weight_text.h"
#include "ui/isotope_plot.h"

#include <QBuffer>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

const QString MixtureNote =
    QString::fromUtf8(PatternMixtureNote.data(), static_cast<qsizetype>(PatternMixtureNote.size()));

// An <img> that carries `image` inside the tip's text, at its size in logical pixels: a tool
// tip's text has no other store for an image.
QString EmbeddedImage(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QSize size = image.deviceIndependentSize().toSize();
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QLatin1String(png.toBase64()), QString::number(size.width()),
             QString::number(size.height()));
}

QString Number(double value, int decimals, char decimalSymbol) {
    return QString::fromStdString(FormatWeight(value, decimals, decimalSymbol));
}

} // namespace

QString IsotopePatternHtml(const IsotopePatternOutcome& pattern, const QWidget& field) {
    // One paragraph: Qt sets an image on the baseline of the text before it in its paragraph,
    // which would push the caption down.
    QString html = QStringLiteral("<b>Isotope pattern</b><br>") +
                   EmbeddedImage(DrawIsotopePlot(pattern.peaks, QToolTip::font(),
                                                 QToolTip::palette().color(QPalette::ToolTipText),
                                                 field.logicalDpiY(), field.devicePixelRatioF()));
    if (pattern.mixture) {
        html += QStringLiteral("<br>") + MixtureNote;
    }
    return html;
}

QString IsotopePatternWords(const IsotopePatternOutcome& pattern, int decimals,
                            char decimalSymbol) {
    // The tallest peaks, in the order of their masses: a wide pattern (a polymer, a huge
    // count) holds thousands of peaks, more than anyone listens to.
    std::vector<IsotopePeak> spoken = pattern.peaks;
    const auto taller = [](const IsotopePeak& a, const IsotopePeak& b) {
        return a.probability > b.probability;
    };
    if (spoken.size() > MaxSpokenPeaks) {
        std::nth_element(spoken.begin(), spoken.begin() + MaxSpokenPeaks, spoken.end(), taller);
        spoken.resize(MaxSpokenPeaks);
        std::sort(spoken.begin(), spoken.end(), [](const IsotopePeak& a, const IsotopePeak& b) {
            return a.massToCharge < b.massToCharge;
        });
    }
    const double tallest = TallestPeakProbability(spoken);
    const auto percent = [&](const IsotopePeak& peak) {
        return Number(100.0 * (peak.probability / tallest), decimals, decimalSymbol);
    };
    QStringList peaks;
    for (const IsotopePeak& peak : spoken) {
        peaks << QStringLiteral("%1 %2 percent")
                     .arg(Number(peak.massToCharge, decimals, decimalSymbol), percent(peak));
    }
    QString words = QStringLiteral("isotope pattern: ") + peaks.join(QStringLiteral(", "));
    if (pattern.peaks.size() > spoken.size()) {
        const IsotopePeak smallest = *std::min_element(
            pattern.peaks.begin(), pattern.peaks.end(),
            [&](const IsotopePeak& a, const IsotopePeak& b) { return taller(b, a); });
        words += QStringLiteral("; and %1 smaller peaks, down to %2 percent")
                     .arg(QString::number(pattern.peaks.size() - spoken.size()), percent(smallest));
    }
    if (pattern.mixture) {
        words += QStringLiteral("; ") + MixtureNote;
    }
    return words;
}
