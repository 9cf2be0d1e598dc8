/*
 * Turns one composition into two texts for the same field: an HTML table for the tool tip and a
 * worded list for the accessible description. Both grow in one pass over the same formatted rows,
 * so their order and numbers agree. Each call replaces or clears both together.
 */
#include "ui/composition_tip.h"

#include "formula/composition_table.h"

#include <QStringList>
#include <QWidget>

namespace {

QString Cell(const std::string& text, const char* tag, bool toRight) {
    // One arg() call fills all the markers in a single pass, so a "%1" inside the text stays as it
    // is.
    return QStringLiteral("<%1 align=\"%2\">%3</%1>")
        .arg(QLatin1String(tag), toRight ? QStringLiteral("right") : QStringLiteral("left"),
             QString::fromStdString(text));
}

QString TableRow(const std::string& element, const std::string& count, const std::string& mass,
                 const std::string& percent, const char* tag) {
    return QStringLiteral("<tr>") + Cell(element, tag, false) + Cell(count, tag, true) +
           Cell(mass, tag, true) + Cell(percent, tag, true) + QStringLiteral("</tr>");
}

} // namespace

void ShowCompositionTip(QWidget* field, const std::vector<ElementShare>& composition, int decimals,
                        char decimalSymbol) {
    const std::vector<CompositionRow> rows = CompositionTable(composition, decimals, decimalSymbol);
    // Without this, the tip of an earlier result would stay on the field.
    if (rows.empty()) {
        ClearCompositionTip(field);
        return;
    }
    QString table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">") +
                    TableRow("Element", "Count", "Mass", "%", "th");
    QStringList spoken;
    for (const CompositionRow& row : rows) {
        table += TableRow(row.Element, row.Count, row.Mass, row.Percent, "td");
        QString words =
            QStringLiteral("%1, count %2, mass %3")
                .arg(QString::fromStdString(row.Element), QString::fromStdString(row.Count),
                     QString::fromStdString(row.Mass));
        // An empty percent still gets its table cell, which keeps the four columns aligned, but in
        // words it would leave "percent" without a number.
        if (!row.Percent.empty()) {
            words += QStringLiteral(", %1 percent").arg(QString::fromStdString(row.Percent));
        }
        spoken << words;
    }
    table += QStringLiteral("</table>");
    field->setToolTip(table);
    field->setAccessibleDescription(QStringLiteral("Composition: ") +
                                    spoken.join(QStringLiteral("; ")));
}

void ClearCompositionTip(QWidget* field) {
    field->setToolTip(QString());
    field->setAccessibleDescription(QString());
}
