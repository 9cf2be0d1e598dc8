#include "ui/main_window.h"

#include "formula/evaluation.h"
#include "formula/exact_mass_table.h"
#include "isotope_pattern/isotope_pattern.h"
#include "numbers/decimals.h"
#include "numbers/weight_text.h"
#include "ui/accessible_role.h"
#include "ui/control_font.h"
#include "ui/edit_field.h"
#include "ui/radio_group.h"
#include "ui/result_tip.h"
#include "ui/screen_reader_notice.h"
#include "ui/status_bar.h"
#include "ui/window_placement.h"
#include "version.h"

#include <QDirIterator>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>
#include <string_view>

namespace {

const QColor Olive(128, 128, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// The ions whose m/z the result's tip shows: a formula's molecule with a proton gained and
// lost, the ions most often looked for in a spectrum.
constexpr std::string_view TipIons[] = {"[M+H]+", "[M-H]-"};

QString Banner() {
    return QStringLiteral(" Developer website  ") + QLatin1String(ZephraneWebsite);
}

// "2" to "5", the item of index i choosing MinDecimals + i decimals.
QStringList DecimalsChoices() {
    QStringList choices;
    for (int decimals = MinDecimals; decimals <= MaxDecimals; ++decimals) {
        choices.append(QString::number(decimals));
    }
    return choices;
}

// Every rendered size of the icon, so that each screen scale gets a sharp one.
QIcon WindowIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"));
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

} // namespace

TForm1::TForm1(char decimalSymbol, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Formula of Chemical Compound"), this)),
      Edit2(new TEditField(QStringLiteral("H2O"), this)),
      Button1(new QPushButton(QStringLiteral("Molecular Weight->"), this)),
      Edit1(new TEditField(QStringLiteral("18.01528"), this)),
      RadioGroup1(new TRadioGroup(QStringLiteral("Decimals"), DecimalsChoices(), this)),
      StatusBar1(new TStatusBar(this)), OutcomeNotice(new TScreenReaderNotice(this)),
      userDecimalSymbol(decimalSymbol) {
    // As a plain widget, the window would be a "filler" to screen readers, not a window
    // named by its caption.
    SetAccessibleRole(this, QAccessible::Window);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zephrane by Corvella"));
    setWindowIcon(WindowIcon());
    // The client area at its place on the screen, unless that would put part of the
    // window off a small or scaled screen; the frame is the window manager's.
    const QRect laidOut(646, 159, 430, 143);
    const QRect screenArea = ScreenAt(laidOut.topLeft())->availableGeometry();
    setGeometry(QRect(FittedTopLeft(laidOut, screenArea), laidOut.size()));
    setFixedSize(laidOut.size());

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 8, 207, 17);
    Label1->setBuddy(Edit2);

    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(16, 32, 328, 24);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 80, 144, 25);
    Button1->setAccessibleName(QStringLiteral("Molecular Weight"));
    // Enter and the keypad's Enter press the focused button, as Space does.
    Button1->setAutoDefault(true);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(168, 80, 176, 24);
    Edit1->setAccessibleName(QStringLiteral("Molecular weight"));

    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(344, 8, 73, 105);
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->setAccessibleName(QStringLiteral("Decimals"));

    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 120, 430, 23);
    StatusBar1->setAccessibleName(QStringLiteral("Status"));
    StatusBar1->ShowText(Banner(), Olive);

    OutcomeNotice->setObjectName(QStringLiteral("OutcomeNotice"));

    SetControlFont({Label1, Edit2, Button1, Edit1, RadioGroup1});

    // The form's tab order: the result field, the button, the formula field, the decimals.
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Edit2);
    setTabOrder(Edit2, RadioGroup1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Edit2, &TEditField::editingDone, this, [this] { Edit2EditingDone(Edit2); });
    connect(Edit2, &TEditField::keyPressed, this, [this](char& key) { Edit2KeyPress(Edit2, key); });

    // Not the first field in the tab order, but the one a user wants to type into.
    Edit2->setFocus();
    Edit2->selectAll();
}

TForm1::~TForm1() {
    // QWidget's destructor deletes the controls after this one has run, and Qt sends a
    // focused field its focus and editing events on the way out. None of them may reach a
    // handler of this half-destroyed window.
    Button1->disconnect(this);
    Edit2->disconnect(this);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    ComputeWeight();
    OutcomeNotice->Announce();
}

void TForm1::Edit2EditingDone(QObject* /*Sender*/) {
    ComputeWeight();
    OutcomeNotice->Announce();
}

// Enter computes here on its press and again in Edit2EditingDone on its release, with the
// same outcome: the screen reader says it once, on the release.
void TForm1::Edit2KeyPress(QObject* /*Sender*/, char& Key) {
    if (Key == '\r') {
        ComputeWeight();
    }
}

void TForm1::ComputeWeight() {
    // The formula up to its first NUL, should the field ever hold one.
    const QByteArray formulaBytes = Edit2->text().toUtf8();
    const std::string_view formula(formulaBytes.constData());
    const FormulaOutcome outcome = EvaluateFormula(formula, {.composition = true});
    const int decimals = RadioGroup1->ItemIndex() + MinDecimals;
    if (!outcome.failed) {
        Edit1->setText(
            QString::fromStdString(FormatWeight(outcome.mass, decimals, userDecimalSymbol)));
        ShowResultTip(Edit1, outcome.composition,
                      MakeExactMassTable(formula, TipIons, decimals, userDecimalSymbol),
                      ComputeIsotopePattern(outcome.composition, nullptr, {}), decimals,
                      userDecimalSymbol);
        StatusBar1->ShowText(Banner(), Blue);
        OutcomeNotice->SetText(Edit1->accessibleName() + QLatin1Char(' ') + Edit1->text());
    } else {
        Edit1->setText(QStringLiteral("?"));
        ClearResultTip(Edit1);
        // The status shows the message up to its first NUL, should it ever hold one.
        StatusBar1->ShowText(QString::fromUtf8(outcome.message.c_str()), Red);
        OutcomeNotice->SetText(StatusBar1->Text());
    }
    // A result wider than the field shows its leading digits, not its last ones.
    Edit1->setCursorPosition(0);
}
