#include "ui/main_window.h"

#include "formula/composition.h"
#include "formula/scanner.h"
#include "formula/weight_text.h"
#include "ui/composition_tip.h"
#include "ui/edit_field.h"
#include "ui/radio_group.h"
#include "ui/status_bar.h"
#include "version.h"

#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

const QColor Olive(128, 128, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

QString Banner() {
    return QStringLiteral(" Developer website  ") + QLatin1String(ZephraneWebsite);
}

// The controls' font: "System", 13 pixels high, bold. Outside Windows there is no font of
// that name, and the usual default (DejaVu Sans) is too wide for the fixed layout: the
// label would need 232 of its 207 pixels. Arial and its metric twins fit (201 pixels);
// fontconfig maps Arial to whichever of them is installed.
QFont ControlFont() {
    QFont font;
    font.setFamilies({QStringLiteral("System"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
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
      RadioGroup1(new TRadioGroup(
          QStringLiteral("Decimals"),
          {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
          this)),
      StatusBar1(new TStatusBar(this)), userDecimalSymbol(decimalSymbol) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zephrane by Corvella"));
    setWindowIcon(WindowIcon());
    // The client area, at its place on the screen; the frame is the window manager's.
    setGeometry(646, 159, 430, 143);
    setFixedSize(430, 143);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 8, 207, 17);
    Label1->setBuddy(Edit2);

    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(16, 32, 328, 24);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 80, 144, 25);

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

    for (QWidget* control :
         std::initializer_list<QWidget*>{Label1, Edit2, Button1, Edit1, RadioGroup1}) {
        control->setFont(ControlFont());
    }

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
}

void TForm1::Edit2EditingDone(QObject* /*Sender*/) {
    ComputeWeight();
}

void TForm1::Edit2KeyPress(QObject* /*Sender*/, char& Key) {
    if (Key == '\r') {
        ComputeWeight();
    }
}

void TForm1::ComputeWeight() {
    const QByteArray formula = Edit2->text().toUtf8();
    double weight = 0.0;
    std::int32_t errorCode = 0;
    std::vector<ElementShare> composition;
    CalculateComposition(formula.constData(), weight, errorCode, composition);
    const int decimals = RadioGroup1->ItemIndex() + 2;
    if (errorCode == 0) {
        Edit1->setText(QString::fromStdString(FormatWeight(weight, decimals, userDecimalSymbol)));
        ShowCompositionTip(Edit1, composition, decimals, userDecimalSymbol);
        StatusBar1->ShowText(Banner(), Blue);
    } else {
        Edit1->setText(QStringLiteral("?"));
        ClearCompositionTip(Edit1);
        // The status shows the message up to its first NUL, should it ever hold one.
        StatusBar1->ShowText(QString::fromUtf8(ScanState.ErrorText.c_str()), Red);
    }
}
