#include "ui/result_tip.h"

#include "formula/composition_table.h"
#include "ui/isotope_pattern_tip.h"

#include <QStringList>
#include <QWidget>

namespace {

QString Cell(const std::string& text, const char* tag, bool toRight) {
    return QStringLiteral("<%1 align=\"%2\">%3</%1>")
        .arg(QLatin1String(tag), toRight ? QStringLiteral("right") : QStringLiteral("left"),
             QString::fromStdString(text).toHtmlEscaped());
}

QString TableRow(const std::string& element, const std::string& count, const std::string& mass,
                 const std::string& percent, const char* tag) {
    return QStringLiteral("<tr>") + Cell(element, tag, false) + Cell(count, tag, true) +
           Cell(mass, tag, true) + Cell(percent, tag, true) + QStringLiteral("</tr>");
}

// A row of the exact masses: what the number is, and the number.
QString NamedRow(const std::string& name, const std::string& value) {
    return QStringLiteral("<tr>") + Cell(name, "th", false) + Cell(value, "td", true) +
           QStringLiteral("</tr>");
}

// A table's start tag, with the CSS `style` (Qt's subset).
QString TableStart(const char* style = "") {
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" style=\"%1\">")
        .arg(QLatin1String(style));
}

const QString TableEnd = QStringLiteral("</table>");

// Why something is missing ("Reason: ...!"), in the tip and in words.
void AddReason(const std::string& reason, QString& tip, QStringList& spoken) {
    tip += QStringLiteral("<p>%1</p>").arg(QString::fromStdString(reason).toHtmlEscaped());
    spoken << QString::fromStdString(reason);
}

// The exact masses below the composition, in the tip and in words.
void AddExactMasses(const ExactMassTable& exactMasses, QString& tip, QStringList& spoken) {
    if (!exactMasses.Problem.empty()) {
        AddReason(exactMasses.Problem, tip, spoken);
        return;
    }
    // Set apart from the composition, as the paragraph of a reason is.
    tip +=
        TableStart("margin-top: 6px") + NamedRow("Monoisotopic mass", exactMasses.MonoisotopicMass);
    spoken << QStringLiteral("monoisotopic mass %1")
                  .arg(QString::fromStdString(exactMasses.MonoisotopicMass));
    for (const IonRow& ion : exactMasses.Ions) {
        const std::string name = std::string(ion.Name) + " m/z";
        tip += NamedRow(name, ion.MassToCharge);
        spoken << QStringLiteral("%1 %2").arg(QString::fromStdString(name),
                                              QString::fromStdString(ion.MassToCharge));
    }
    tip += TableEnd;
}

} // namespace

void ShowResultTip(QWidget* field, const std::vector<ElementShare>& composition,
                   const ExactMassTable& exactMasses, const IsotopePatternOutcome& pattern,
                   int decimals, char decimalSymbol) {
    const std::vector<CompositionRow> rows = CompositionTable(composition, decimals, decimalSymbol);
    if (rows.empty()) {
        ClearResultTip(field);
        return;
    }
    // Two columns: what the formula is made of and its masses, and beside them the pattern's
    // plot.
    QString tip = TableStart() + QStringLiteral("<tr><td valign=\"top\">") + TableStart() +
                  TableRow("Element", "Count", "Mass", "%", "th");
    QStringList spoken;
    for (const CompositionRow& row : rows) {
        tip += TableRow(row.Element, row.Count, row.Mass, row.Percent, "td");
        QString words =
            QStringLiteral("%1, count %2, mass %3")
                .arg(QString::fromStdString(row.Element), QString::fromStdString(row.Count),
                     QString::fromStdString(row.Mass));
        if (!row.Percent.empty()) {
            words += QStringLiteral(", %1 percent").arg(QString::fromStdString(row.Percent));
        }
        spoken << words;
    }
    tip += TableEnd;
    AddExactMasses(exactMasses, tip, spoken);
    if (pattern.failed) {
        // Below the masses, where it has the width of the tip to wrap in.
        AddReason(pattern.message, tip, spoken);
    } else {
        tip += QStringLiteral("</td><td valign=\"top\" style=\"padding-left: 12px\">") +
               IsotopePatternHtml(pattern, *field);
        spoken << IsotopePatternWords(pattern, decimals, decimalSymbol);
    }
    tip += QStringLiteral("</td></tr>") + TableEnd;
    field->setToolTip(tip);
    field->setAccessibleDescription(QStringLiteral("Composition: ") +
                                    spoken.join(QStringLiteral("; ")));
}

void ClearResultTip(QWidget* field) {
    field->setToolTip(QString());
    field->setAccessibleDescription(QString());
}
