#include "ui/isotope_pattern_tip.h"

#include "numbers/weight_text.h"
#include "ui/isotope_plot.h"

#include <QBuffer>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace {

const QString MixtureNote =
    QStringLiteral("A count with a fraction is read as a mixture of whole molecules.");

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
    double tallest = 0.0;
    for (const IsotopePeak& peak : pattern.peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    QStringList peaks;
    for (const IsotopePeak& peak : pattern.peaks) {
        peaks << QStringLiteral("%1 %2 percent")
                     .arg(Number(peak.massToCharge, decimals, decimalSymbol),
                          Number(100.0 * (peak.probability / tallest), decimals, decimalSymbol));
    }
    QString words = QStringLiteral("isotope pattern: ") + peaks.join(QStringLiteral(", "));
    if (pattern.mixture) {
        words += QStringLiteral("; ") + MixtureNote;
    }
    return words;
}
