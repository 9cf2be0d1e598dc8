// The window as a user meets it: its initial state, the three ways to compute, the error
// look and the events' timing. Runs on Qt's offscreen platform.
#include "formula/scanner.h"
#include "numbers/decimal_symbol.h"
#include "ui/contrast.h"
#include "ui/edit_field.h"
#include "ui/isotope_pattern_tip.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"
#include "ui/screen_reader_notice.h"
#include "ui/status_bar.h"
#include "ui/window_placement.h"
#include "version.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <memory>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace {

const QColor Olive(128, 128, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

QString Banner() {
    return QStringLiteral(" Developer website  ") + QLatin1String(ZephraneWebsite);
}

// A window shown and active, as after start-up.
std::unique_ptr<TForm1> ShowForm(char decimalSymbol = '.') {
    auto form = std::make_unique<TForm1>(decimalSymbol);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) {
        qFatal("the window did not become active");
    }
    return form;
}

QColor StatusBackground(const TForm1& form) {
    return form.StatusBar1->palette().color(QPalette::Window);
}

// Selects the decimals item that reads `decimals`.
void ChooseDecimals(TForm1& form, int decimals) {
    for (int index = 0; index < 4; ++index) {
        if (form.RadioGroup1->Item(index)->text() == QString::number(decimals)) {
            form.RadioGroup1->SetItemIndex(index);
            return;
        }
    }
    qFatal("no item for %d decimals", decimals);
}

// Replaces the formula the way a user does: select everything and type over it.
void TypeFormula(TForm1& form, const QString& formula) {
    form.Edit2->setFocus();
    form.Edit2->selectAll();
    QTest::keyClick(form.Edit2, Qt::Key_Backspace);
    QTest::keyClicks(form.Edit2, formula);
}

struct Control {
    QWidget* widget;
    // What the control holds, as the tests' messages say it.
    QString words;
    // The form's name for it, by which tools that drive the window find it.
    QString objectName;
};

// The form's controls in the order of their declaration.
std::vector<Control> Controls(const TForm1& form) {
    return {{form.Label1, QStringLiteral("label"), QStringLiteral("Label1")},
            {form.Edit2, QStringLiteral("formula field"), QStringLiteral("Edit2")},
            {form.Button1, QStringLiteral("button"), QStringLiteral("Button1")},
            {form.Edit1, QStringLiteral("result field"), QStringLiteral("Edit1")},
            {form.RadioGroup1, QStringLiteral("decimals"), QStringLiteral("RadioGroup1")},
            {form.StatusBar1, QStringLiteral("status bar"), QStringLiteral("StatusBar1")}};
}

// The control holding the focus, in words; a radio button stands for its group.
QString FocusedControl(const TForm1& form) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->parentWidget() == form.RadioGroup1) {
        focused = form.RadioGroup1;
    }
    for (const Control& control : Controls(form)) {
        if (control.widget == focused) {
            return control.words;
        }
    }
    return focused == nullptr ? QStringLiteral("(none)") : focused->objectName();
}

// The texts of the notifications that became showing while it lived: what a screen
// reader such as Orca speaks without the focus moving.
class SpokenNotifications {
public:
    SpokenNotifications() {
        current = this;
        previousHandler = QAccessible::installUpdateHandler(&Record);
        // Qt sends accessibility events only while an assistive tool is listening, which
        // the platform reports.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~SpokenNotifications() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previousHandler);
        current = nullptr;
    }
    SpokenNotifications(const SpokenNotifications&) = delete;
    SpokenNotifications& operator=(const SpokenNotifications&) = delete;

    QStringList texts;

private:
    static void Record(QAccessibleEvent* event) {
        const QAccessibleInterface* shown = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && shown != nullptr &&
            shown->role() == QAccessible::Notification && !shown->state().invisible) {
            current->texts << shown->text(QAccessible::Name);
        }
    }

    static inline SpokenNotifications* current = nullptr;
    QAccessible::UpdateHandler previousHandler = nullptr;
};

// The images of a rich text with the size the text gives each: what a tool tip shows.
struct ShownImage {
    QImage image;
    QSizeF size;
};

std::vector<ShownImage> ImagesOf(const QString& richText) {
    QTextDocument document;
    document.setHtml(richText);
    std::vector<ShownImage> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const QVariant data =
                    document.resource(QTextDocument::ImageResource, QUrl(image.name()));
                images.push_back(
                    {data.value<QPixmap>().toImage(), QSizeF(image.width(), image.height())});
            }
        }
    }
    return images;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initialState();
    void controlsLieApartInTheClientArea();
    void arrangement();
    void controlFont();
    void textsFitTheirControls();
    void tabOrder();
    void computeByClick_data();
    void computeByClick();
    void userDecimalSymbol();
    void computeByEnter_data();
    void computeByEnter();
    void computeWhenFocusMovesToAnotherControl_data();
    void computeWhenFocusMovesToAnotherControl();
    void noComputeWhenAnotherWindowTakesFocus();
    void decimalsAloneChangeNothing();
    void enterInResultFieldOnlySelects();
    void validFormulaAfterErrorRestoresBanner();
    void millionCharacterFormula();
    void keyPressHandlerCanSwallowKey();
    void statusTextIsReadable_data();
    void statusTextIsReadable();
    void contrastRatio_data();
    void contrastRatio();
    void screenReaderNamesAndTexts();
    void screenReaderHearsEachOutcomeOnce_data();
    void screenReaderHearsEachOutcomeOnce();
    void enterOnFocusedButtonComputes_data();
    void enterOnFocusedButtonComputes();
    void tabIntoDecimalsLandsOnSelectedItem_data();
    void tabIntoDecimalsLandsOnSelectedItem();
    void windowFitsItsScreen_data();
    void windowFitsItsScreen();
    void windowOpensWithinItsScreen();
    void longResultShowsItsBeginning();
    void windowIconIsSharpAtEveryScale();
    void closingWithEditedFocusedFieldRunsNoHandler_data();
    void closingWithEditedFocusedFieldRunsNoHandler();
    void resultTip_data();
    void resultTip();
    void resultTipDrawsThePattern();
    void wideResultPatternIsReadOutInShort();
};

void MainWindowTest::initialState() {
    ScanState.Source = "untouched";
    const auto form = ShowForm();

    QCOMPARE(form->windowTitle(), QStringLiteral("Zephrane by Corvella"));
    QCOMPARE(form->Label1->text(), QStringLiteral("Formula of Chemical Compound"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("H2O"));
    QCOMPARE(form->Button1->text(), QStringLiteral("Molecular Weight->"));
    QCOMPARE(form->RadioGroup1->title(), QStringLiteral("Decimals"));
    for (int index = 0; index < 4; ++index) {
        QCOMPARE(form->RadioGroup1->Item(index)->text(), QString::number(index + 2));
    }
    QCOMPARE(form->RadioGroup1->ItemIndex(), 0);

    // Nothing is computed at start: a computation would show 18.02 on blue.
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.01528"));
    QCOMPARE(form->StatusBar1->Text(), Banner());
    QCOMPARE(StatusBackground(*form), Olive);
    QCOMPARE(ScanState.Source, std::string_view("untouched"));

    // The user can type a formula at once.
    QVERIFY(form->Edit2->hasFocus());
    QCOMPARE(form->Edit2->selectedText(), QStringLiteral("H2O"));

    // Client area at its place, fixed size, and a dialog frame without minimise or maximise.
    QCOMPARE(form->geometry(), QRect(646, 159, 430, 143));
    QCOMPARE(form->minimumSize(), QSize(430, 143));
    QCOMPARE(form->maximumSize(), QSize(430, 143));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Each control is found by its name on the form, lies whole in the client area and covers
// no other control.
void MainWindowTest::controlsLieApartInTheClientArea() {
    const auto form = ShowForm();
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    const std::vector<Control> controls = Controls(*form);
    for (const Control& control : controls) {
        const QByteArray words = control.words.toUtf8();
        QVERIFY2(form->findChild<QWidget*>(control.objectName) == control.widget,
                 words.constData());
        QVERIFY2(control.widget->parentWidget() == form.get(), words.constData());
        QVERIFY2(control.widget->isVisible(), words.constData());
        QVERIFY2(form->rect().contains(control.widget->geometry()), words.constData());
        for (const Control& other : controls) {
            QVERIFY2(other.widget == control.widget ||
                         !other.widget->geometry().intersects(control.widget->geometry()),
                     qPrintable(control.words + QStringLiteral(" and ") + other.words));
        }
    }
}

// What the eye follows: the caption above the formula field, the button's arrow pointing at
// the result field beside it, the decimals to the right of both fields, and the status bar
// across the bottom of the window.
void MainWindowTest::arrangement() {
    const auto form = ShowForm();
    const QRect caption = form->Label1->geometry();
    const QRect formula = form->Edit2->geometry();
    const QRect button = form->Button1->geometry();
    const QRect result = form->Edit1->geometry();
    const QRect decimals = form->RadioGroup1->geometry();
    const QRect status = form->StatusBar1->geometry();

    QVERIFY(caption.bottom() < formula.top() && caption.left() == formula.left());
    QVERIFY(formula.bottom() < button.top());
    QVERIFY(button.right() < result.left());
    QVERIFY(button.top() <= result.bottom() && result.top() <= button.bottom());
    QVERIFY(formula.right() < decimals.left() && result.right() < decimals.left());
    QCOMPARE(status.width(), form->width());
    QCOMPARE(status.bottom(), form->rect().bottom());
}

// The controls share the bold 13-pixel font and the status bar keeps the window's own. The
// font-set runs of textsFitTheirControls cover machines where the controls' font must shrink.
void MainWindowTest::controlFont() {
    const auto form = ShowForm();
    for (const Control& control : Controls(*form)) {
        const QFont font = control.widget->font();
        if (control.widget == form->StatusBar1) {
            QCOMPARE(font, form->font());
        } else {
            QVERIFY2(font.pixelSize() == 13 && font.bold(), qPrintable(control.words));
        }
    }
}

// The bold 13-pixel font stands in for a font Linux does not have; a wider substitute
// would clip the texts of the fixed layout unless made smaller. The font-set runs of this
// test name the family that must be in use.
void MainWindowTest::textsFitTheirControls() {
    const auto form = ShowForm();
    const QString family = QFontInfo(form->Label1->font()).family();
    const QString expectedFamily = qEnvironmentVariable("ZEPHRANE_TEST_FONT_FAMILY");
    QVERIFY2(family.startsWith(expectedFamily), qPrintable(family));
    QVERIFY(form->Label1->font().pixelSize() >= 8);

    const QFontMetrics label(form->Label1->font());
    QVERIFY2(label.horizontalAdvance(form->Label1->text()) <= form->Label1->width(),
             qPrintable(family));
    QVERIFY(form->Button1->sizeHint().width() <= form->Button1->width());
    const QFontMetrics group(form->RadioGroup1->font());
    QVERIFY(group.horizontalAdvance(form->RadioGroup1->title()) <= form->RadioGroup1->width());
    for (int index = 0; index < 4; ++index) {
        const QAbstractButton* item = form->RadioGroup1->Item(index);
        QVERIFY(form->RadioGroup1->contentsRect().contains(item->geometry()));
        QVERIFY(QFontMetrics(item->font()).height() <= item->height());
    }
    // The status bar keeps the default font: the banner and the messages must fit it.
    const QFontMetrics status(form->StatusBar1->font());
    QVERIFY(status.horizontalAdvance(form->StatusBar1->Text()) <= form->StatusBar1->width());
}

void MainWindowTest::tabOrder() {
    const auto form = ShowForm();
    QVERIFY(form->Label1->focusPolicy() == Qt::NoFocus);
    QVERIFY(form->StatusBar1->focusPolicy() == Qt::NoFocus);

    form->Edit1->setFocus(Qt::OtherFocusReason);
    QStringList visited{FocusedControl(*form)};
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << FocusedControl(*form);
    }
    QCOMPARE(visited,
             QStringList({"result field", "button", "formula field", "decimals", "result field"}));
}

void MainWindowTest::computeByClick_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<char>("decimalSymbol");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("background");

    const QString banner = Banner();
    QTest::newRow("water rounded to 2") << "H2O" << 2 << '.' << "18.02" << banner << Blue;
    QTest::newRow("water at 5") << "H2O" << 5 << '.' << "18.01528" << banner << Blue;
    QTest::newRow("user's decimal comma") << "H2O" << 3 << ',' << "18,015" << banner << Blue;
    QTest::newRow("groups") << "(NH4)2SO4" << 2 << '.' << "132.14" << banner << Blue;
    QTest::newRow("empty formula") << "" << 2 << '.' << "0.00" << banner << Blue;
    QTest::newRow("lower-case symbol") << "h2o" << 2 << '.' << "?"
                                       << "Reason: Atomic number for  h not found!" << Red;
    QTest::newRow("unclosed group") << "(OH" << 2 << '.' << "?"
                                    << "Reason: ')' Expected!" << Red;
    QTest::newRow("character outside ASCII")
        << QStringLiteral("H2\u00e9") << 2 << '.' << "?"
        << QStringLiteral("Reason: Atomic number for  \u00e9 not found!") << Red;
}

void MainWindowTest::computeByClick() {
    QFETCH(QString, formula);
    QFETCH(int, decimals);
    QFETCH(char, decimalSymbol);
    QFETCH(QString, result);
    QFETCH(QString, status);
    QFETCH(QColor, background);
    const auto form = ShowForm(decimalSymbol);
    form->Edit2->setText(formula);
    ChooseDecimals(*form, decimals);

    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QCOMPARE(form->Edit1->text(), result);
    QCOMPARE(form->StatusBar1->Text(), status);
    QCOMPARE(StatusBackground(*form), background);
}

// The window as the program starts it, with the decimal symbol of the user's settings. Runs
// where the test knows that symbol (ZEPHRANE_TEST_USER_DECIMAL_SYMBOL): the Windows build
// sets it in its regional settings first.
void MainWindowTest::userDecimalSymbol() {
    const QString symbol = qEnvironmentVariable("ZEPHRANE_TEST_USER_DECIMAL_SYMBOL");
    if (symbol.isEmpty()) {
        QSKIP("the user's decimal symbol is not known here (ZEPHRANE_TEST_USER_DECIMAL_SYMBOL)");
    }
    const auto form = ShowForm(ReadUserDecimalSymbol());
    form->Edit2->setText(QStringLiteral("H2O"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QStringLiteral("18") + symbol + QStringLiteral("02"));
}

void MainWindowTest::computeByEnter_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// Enter computes twice: on the key press (Edit2KeyPress) and on its release
// (Edit2EditingDone), after which the field selects its text.
void MainWindowTest::computeByEnter() {
    QFETCH(int, key);
    const auto form = ShowForm();
    TypeFormula(*form, QStringLiteral("NaCl"));
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.01528"));

    QTest::keyPress(form->Edit2, Qt::Key(key));
    QCOMPARE(form->Edit1->text(), QStringLiteral("58.44"));
    QCOMPARE(StatusBackground(*form), Blue);
    QVERIFY(!form->Edit2->hasSelectedText());

    form->Edit1->setText(QStringLiteral("stale"));
    QTest::keyRelease(form->Edit2, Qt::Key(key));
    QCOMPARE(form->Edit1->text(), QStringLiteral("58.44"));
    QCOMPARE(form->Edit2->selectedText(), QStringLiteral("NaCl"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("NaCl"));
}

void MainWindowTest::computeWhenFocusMovesToAnotherControl_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab to the decimals") << "tab";
    QTest::newRow("Shift+Tab to the button") << "backtab";
    QTest::newRow("click into the result field") << "click";
    QTest::newRow("focus set by the program") << "program";
}

// The second departure is the one QLineEdit's editingFinished misses: the text has not
// changed since the first.
void MainWindowTest::computeWhenFocusMovesToAnotherControl() {
    QFETCH(QString, how);
    const auto form = ShowForm();
    const auto leave = [&] {
        if (how == QLatin1String("tab")) {
            QTest::keyClick(form->Edit2, Qt::Key_Tab);
        } else if (how == QLatin1String("backtab")) {
            QTest::keyClick(form->Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(form->Edit1, Qt::LeftButton);
        } else {
            form->RadioGroup1->Item(2)->setFocus(Qt::OtherFocusReason);
        }
        return !form->Edit2->hasFocus();
    };

    TypeFormula(*form, QStringLiteral("CO2"));
    QVERIFY(leave());
    QCOMPARE(form->Edit1->text(), QStringLiteral("44.01"));

    form->Edit1->setText(QStringLiteral("stale"));
    QTest::mouseClick(form->Edit2, Qt::LeftButton);
    QVERIFY(form->Edit2->hasFocus());
    QVERIFY(leave());
    QCOMPARE(form->Edit1->text(), QStringLiteral("44.01"));
    QCOMPARE(StatusBackground(*form), Blue);
}

// Switching to another window, even to a text field in it, does not end the edit.
void MainWindowTest::noComputeWhenAnotherWindowTakesFocus() {
    const auto form = ShowForm();
    TypeFormula(*form, QStringLiteral("CO2"));
    QWidget other;
    other.setGeometry(10, 10, 120, 40);
    auto* field = new QLineEdit(&other);
    field->setFocus();
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(field->hasFocus());
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.01528"));
    QCOMPARE(StatusBackground(*form), Olive);
}

void MainWindowTest::decimalsAloneChangeNothing() {
    const auto form = ShowForm();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.02"));

    QTest::mouseClick(form->RadioGroup1->Item(3), Qt::LeftButton);
    QCOMPARE(form->RadioGroup1->ItemIndex(), 3);
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.02"));
    QTest::keyClick(form->RadioGroup1->Item(3), Qt::Key_Up);
    QCOMPARE(form->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.02"));

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QStringLiteral("18.0153"));
}

// The result field selects its text on Enter, like the formula field, but computes nothing.
void MainWindowTest::enterInResultFieldOnlySelects() {
    const auto form = ShowForm();
    form->Edit1->setFocus(Qt::OtherFocusReason);
    form->Edit1->setText(QStringLiteral("typed over"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QCOMPARE(form->Edit1->selectedText(), QStringLiteral("typed over"));
}

void MainWindowTest::validFormulaAfterErrorRestoresBanner() {
    const auto form = ShowForm();
    form->Edit2->setText(QStringLiteral("OH)"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->StatusBar1->Text(),
             QStringLiteral("Reason: There is an unmatched ) in Formula!"));
    QCOMPARE(StatusBackground(*form), Red);

    form->Edit2->setText(QStringLiteral("OH"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QStringLiteral("17.01"));
    QCOMPARE(form->StatusBar1->Text(), Banner());
    QCOMPARE(StatusBackground(*form), Blue);
}

// QLineEdit keeps 32,767 characters by default; the rest of a pasted formula would be
// dropped without a word. 500,000 polonium atoms weigh exactly 104,500,000.
void MainWindowTest::millionCharacterFormula() {
    const auto form = ShowForm();
    const QString formula = QStringLiteral("Po").repeated(500'000);
    QApplication::clipboard()->setText(formula);
    TypeFormula(*form, QString());
    form->Edit2->paste();
    QCOMPARE(form->Edit2->text().size(), 1'000'000);

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QStringLiteral("104500000.00"));
    QCOMPARE(StatusBackground(*form), Blue);
}

void MainWindowTest::keyPressHandlerCanSwallowKey() {
    TEditField field(QString{});
    QString seen;
    QObject::connect(&field, &TEditField::keyPressed, [&seen](char& key) {
        seen += QLatin1Char(key);
        if (key == 'x') {
            key = '\0';
        }
    });
    QTest::keyClicks(&field, QStringLiteral("axb"));
    QCOMPARE(seen, QStringLiteral("axb"));
    QCOMPARE(field.text(), QStringLiteral("ab"));
}

void MainWindowTest::statusTextIsReadable_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QColor>("background");
    QTest::newRow("olive at start") << QString() << Olive;
    QTest::newRow("blue after a weight") << "H2O" << Blue;
    QTest::newRow("red after an error") << "h2o" << Red;
}

void MainWindowTest::statusTextIsReadable() {
    QFETCH(QString, formula);
    QFETCH(QColor, background);
    const auto form = ShowForm();
    if (!formula.isNull()) {
        form->Edit2->setText(formula);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    }
    const QPalette colors = form->StatusBar1->palette();
    QCOMPARE(colors.color(QPalette::Window), background);
    const double contrast = ContrastRatio(colors.color(QPalette::WindowText), background);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void MainWindowTest::contrastRatio_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white, the maximum") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(Olive) << QColor(Olive) << 1.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // Grey #767676 is the lightest grey that passes 4.5:1 on white; #777777 fails.
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    QTest::newRow("grey 119 on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
    QTest::newRow("white on blue") << QColor(Qt::white) << QColor(Blue) << 8.59;
}

void MainWindowTest::contrastRatio() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.005,
             qPrintable(QString::number(ContrastRatio(first, second))));
}

void MainWindowTest::screenReaderNamesAndTexts() {
    const auto form = ShowForm();
    QCOMPARE(form->Label1->buddy(), form->Edit2);
    const auto text = [](QWidget* widget, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(widget)->text(kind);
    };
    QCOMPARE(text(form->Edit2, QAccessible::Name), QStringLiteral("Formula of Chemical Compound"));
    QCOMPARE(text(form->Edit1, QAccessible::Name), QStringLiteral("Molecular weight"));
    QCOMPARE(text(form->RadioGroup1, QAccessible::Name), QStringLiteral("Decimals"));
    QCOMPARE(text(form->StatusBar1, QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(text(form->StatusBar1, QAccessible::Description), Banner());
    // The caption's "->" would be read out as "dash greater-than".
    QCOMPARE(text(form->Button1, QAccessible::Name), QStringLiteral("Molecular Weight"));

    // Tools that look for the application's window find it by role and caption.
    const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Zephrane by Corvella"));

    const QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(form->OutcomeNotice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QVERIFY(notice->state().invisible);
    QVERIFY(form->OutcomeNotice->size().isEmpty());

    form->Edit2->setText(QStringLiteral("Q"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(text(form->Edit1, QAccessible::Value), QStringLiteral("?"));
    QCOMPARE(text(form->StatusBar1, QAccessible::Description),
             QStringLiteral("Reason: Atomic number for Q not found!"));
}

void MainWindowTest::screenReaderHearsEachOutcomeOnce_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("spoken");

    const QString weight = QStringLiteral("Molecular weight 132.14");
    const QString error = QStringLiteral("Reason: Atomic number for  h not found!");
    QTest::newRow("Enter computes twice, heard once") << "(NH4)2SO4"
                                                      << "Return" << QStringList{weight};
    QTest::newRow("keypad Enter on an error") << "h2o"
                                              << "Enter" << QStringList{error};
    QTest::newRow("Tab out of the field") << "h2o"
                                          << "Tab" << QStringList{error};
    QTest::newRow("click from the field: leaving it computes, then the click")
        << "(NH4)2SO4"
        << "click" << QStringList{weight, weight};
    QTest::newRow("decimals alone say nothing") << "(NH4)2SO4"
                                                << "decimals" << QStringList{weight};
}

// Enter's press computes before its release does; the notice may show on one of them only.
void MainWindowTest::screenReaderHearsEachOutcomeOnce() {
    QFETCH(QString, formula);
    QFETCH(QString, how);
    QFETCH(QStringList, spoken);
    const auto form = ShowForm();
    TypeFormula(*form, formula);
    const SpokenNotifications notifications;

    if (how == QLatin1String("click")) {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    } else if (how == QLatin1String("Tab")) {
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
    } else if (how == QLatin1String("decimals")) {
        // Leaving the field computes; choosing other decimals afterwards does not.
        form->RadioGroup1->Item(0)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->RadioGroup1->Item(0), Qt::Key_Down);
        QCOMPARE(form->RadioGroup1->ItemIndex(), 1);
    } else {
        const Qt::Key key = how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter;
        QTest::keyPress(form->Edit2, key);
        QVERIFY(form->Edit1->text() != QStringLiteral("18.01528"));
        QCOMPARE(notifications.texts, QStringList{});
        QTest::keyRelease(form->Edit2, key);
    }
    QCOMPARE(notifications.texts, spoken);
}

void MainWindowTest::enterOnFocusedButtonComputes_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Each press of the key computes once and is heard once.
void MainWindowTest::enterOnFocusedButtonComputes() {
    QFETCH(int, key);
    const auto form = ShowForm();
    form->Button1->setFocus(Qt::OtherFocusReason);
    form->Edit2->setText(QStringLiteral("NaCl"));
    form->Edit1->setText(QStringLiteral("stale"));
    const SpokenNotifications notifications;

    QTest::keyClick(form->Button1, Qt::Key(key));
    QCOMPARE(form->Edit1->text(), QStringLiteral("58.44"));
    QTest::keyClick(form->Button1, Qt::Key(key));
    const QString spoken = QStringLiteral("Molecular weight 58.44");
    QCOMPARE(notifications.texts, QStringList({spoken, spoken}));
}

void MainWindowTest::tabIntoDecimalsLandsOnSelectedItem_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("backwards");
    for (int selected = 0; selected < 4; ++selected) {
        QTest::addRow("Tab, item %d selected", selected) << selected << false;
        QTest::addRow("Shift+Tab, item %d selected", selected) << selected << true;
    }
}

void MainWindowTest::tabIntoDecimalsLandsOnSelectedItem() {
    QFETCH(int, selected);
    QFETCH(bool, backwards);
    const auto form = ShowForm();
    form->RadioGroup1->SetItemIndex(selected);
    if (backwards) {
        form->Edit1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), form->RadioGroup1->Item(selected));
    QCOMPARE(form->RadioGroup1->ItemIndex(), selected);

    // One Tab on leaves the group, whichever item holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(*form), QStringLiteral("result field"));
}

void MainWindowTest::windowFitsItsScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("fits: stays at its place") << QRect(0, 0, 1280, 1024) << QPoint(646, 159);
    QTest::newRow("fits exactly") << QRect(0, 0, 1076, 302) << QPoint(646, 159);
    QTest::newRow("1024x768: moved left just enough") << QRect(0, 0, 1024, 768) << QPoint(594, 159);
    QTest::newRow("1920x1080 at 200 %") << QRect(0, 0, 960, 540) << QPoint(530, 159);
    QTest::newRow("panel on the left and at the top")
        << QRect(60, 30, 964, 738) << QPoint(594, 159);
    QTest::newRow("short area: moved up") << QRect(0, 0, 1280, 250) << QPoint(646, 107);
    QTest::newRow("area right of the place: moved right")
        << QRect(1280, 0, 800, 600) << QPoint(1280, 159);
    QTest::newRow("area below the place: moved down")
        << QRect(0, 400, 1280, 600) << QPoint(646, 400);
    QTest::newRow("smaller than the window: top-left corner in reach")
        << QRect(100, 50, 320, 100) << QPoint(100, 50);
}

void MainWindowTest::windowFitsItsScreen() {
    QFETCH(QRect, area);
    QFETCH(QPoint, topLeft);
    const QRect laidOut(646, 159, 430, 143);
    QCOMPARE(FittedTopLeft(laidOut, area), topLeft);
}

// Runs on the test's large screen, where the window keeps its place, and on the offscreen
// platform's own 800-pixel screen (CTest main_window_small_screen), where it must move.
void MainWindowTest::windowOpensWithinItsScreen() {
    const auto form = ShowForm();
    const QRect area = form->screen()->availableGeometry();
    const QRect laidOut(646, 159, 430, 143);
    QVERIFY(area.contains(form->geometry()));
    if (area.contains(laidOut)) {
        QCOMPARE(form->geometry(), laidOut);
    } else {
        QCOMPARE(form->geometry().right(), area.right());
        QCOMPARE(form->geometry().top(), 159);
    }
}

// Left-aligned text scrolls to the caret, which setText puts at the end: the field would
// show "9400000000000000000.00000", a different number.
void MainWindowTest::longResultShowsItsBeginning() {
    const auto form = ShowForm();
    form->Edit2->setText(QStringLiteral("H1000000000000000000000"));
    ChooseDecimals(*form, 5);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QString result = QStringLiteral("1007940000000000000000.00000");
    QCOMPARE(form->Edit1->text(), result);
    QVERIFY(form->Edit1->fontMetrics().horizontalAdvance(result) > form->Edit1->width());
    QCOMPARE(form->Edit1->cursorPosition(), 0);
}

void MainWindowTest::windowIconIsSharpAtEveryScale() {
    const auto form = ShowForm();
    const QIcon icon = form->windowIcon();
    for (const int size : {16, 32, 48}) {
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
            QVERIFY(pixmap.width() >= qRound(size * scale));
        }
    }
}

void MainWindowTest::closingWithEditedFocusedFieldRunsNoHandler_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("window deleted while shown") << false;
    QTest::newRow("window closed, then deleted") << true;
}

// Qt raises focus and editing events from inside the destruction of a focused, edited
// field, when the window's own parts may be gone; none of them may reach a handler.
void MainWindowTest::closingWithEditedFocusedFieldRunsNoHandler() {
    QFETCH(bool, closeFirst);
    auto form = ShowForm();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    TypeFormula(*form, QStringLiteral("Ca(OH)2"));
    QVERIFY(form->Edit2->isModified());
    // The scan stands at the end of "H2O", the last formula evaluated ("Ca(OH)2" is longer).
    QCOMPARE(ScanState.Position, std::int64_t{4});

    if (closeFirst) {
        QVERIFY(form->close());
    }
    form.reset();
    QCOMPARE(ScanState.Position, std::int64_t{4});
}

void MainWindowTest::resultTip_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<char>("decimalSymbol");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("description");

    // The exact masses are those of the isotope table's 1H 1.00782503223, 16O 15.99491461957
    // and 12C 12, with the electron's 0.000548579909065, summed in exact decimals. The
    // isotope patterns come from a plain convolution of the same table's isotopes, grouped by
    // nominal mass, with the peaks down to 0.1 % of the tallest.
    const QStringList header{"Element", "Count", "Mass", "%"};
    const auto exactMasses = [](const char* monoisotopic, const char* protonated,
                                const char* deprotonated) {
        return QStringList{"Monoisotopic mass", monoisotopic, "[M+H]+ m/z",
                           protonated,          "[M-H]- m/z", deprotonated};
    };
    // The caption, and the plot, an image in the text.
    const QStringList plot{"Isotope pattern", QString(QChar::ObjectReplacementCharacter)};
    QTest::newRow("water at 2")
        << "H2O" << 2 << '.'
        << header + QStringList{"H", "2", "2.02", "11.19"} +
               QStringList{"O", "1", "16.00", "88.81"} + exactMasses("18.01", "19.02", "17.00") +
               plot
        << "Composition: H, count 2, mass 2.02, 11.19 percent; O, count 1, mass 16.00, 88.81 "
           "percent; monoisotopic mass 18.01; [M+H]+ m/z 19.02; [M-H]- m/z 17.00; isotope "
           "pattern: 18.01 100.00 percent, 20.01 0.21 percent";
    // 18.01056468403, 19.017841136351 and 17.003288231709: an ion worked out from the average
    // weight, or without the electron's 0.00055, shows in these digits. The pattern has no
    // M+1 peak: 2H and 17O make 0.06 % of the molecules, below 0.1 %.
    QTest::newRow("water at 5")
        << "H2O" << 5 << '.'
        << header + QStringList{"H", "2", "2.01588", "11.18983"} +
               QStringList{"O", "1", "15.99940", "88.81017"} +
               exactMasses("18.01056", "19.01784", "17.00329") + plot
        << "Composition: H, count 2, mass 2.01588, 11.18983 percent; O, count 1, mass 15.99940, "
           "88.81017 percent; monoisotopic mass 18.01056; [M+H]+ m/z 19.01784; [M-H]- m/z "
           "17.00329; isotope pattern: 18.01056 100.00000 percent, 20.01481 0.20551 percent";
    // Chlorine's 37Cl makes the M+2 peak a third of the M peak.
    QTest::newRow("chlorobenzene")
        << "C6H5Cl" << 2 << '.'
        << header + QStringList{"C", "6", "72.06", "64.02"} +
               QStringList{"H", "5", "5.04", "4.48"} + QStringList{"Cl", "1", "35.45", "31.50"} +
               exactMasses("112.01", "113.02", "111.00") + plot
        << "Composition: C, count 6, mass 72.06, 64.02 percent; H, count 5, mass 5.04, 4.48 "
           "percent; Cl, count 1, mass 35.45, 31.50 percent; monoisotopic mass 112.01; [M+H]+ "
           "m/z 113.02; [M-H]- m/z 111.00; isotope pattern: 112.01 100.00 percent, 113.01 6.55 "
           "percent, 114.01 32.17 percent, 115.01 2.10 percent";
    // Half of the molecules have a second O and, independently, half a second H.
    const QString mixture = QStringLiteral(
        "A count with a fraction is read as a mixture of whole molecules (C2.5: half "
        "C2, half C3)");
    QTest::newRow("decimal comma at 3, a count with a fraction, Hill order")
        << "(OH)1.5C" << 3 << ','
        << header + QStringList{"C", "1", "12,011", "32,010"} +
               QStringList{"H", "1,500", "1,512", "4,029"} +
               QStringList{"O", "1,500", "23,999", "63,961"} +
               exactMasses("37,504", "38,511", "36,497") + plot + QStringList{mixture}
        << "Composition: C, count 1, mass 12,011, 32,010 percent; H, count 1,500, mass 1,512, "
           "4,029 percent; O, count 1,500, mass 23,999, 63,961 percent; monoisotopic mass "
           "37,504; [M+H]+ m/z 38,511; [M-H]- m/z 36,497; isotope pattern: 29,003 98,893 "
           "percent, 30,011 100,000 percent, 31,013 1,334 percent, 32,015 0,206 percent, "
           "44,998 98,652 percent, 46,005 99,795 percent, 47,007 1,571 percent, 48,010 0,411 "
           "percent; " +
               mixture;
    const QString noPattern =
        QStringLiteral("Reason: No isotope pattern for Tc: it has no natural isotopic "
                       "composition!");
    QTest::newRow("technetium: a weight, but no exact mass or pattern, and why")
        << "Tc" << 2 << '.'
        << header + QStringList{"Tc", "1", "98.00", "100.00"} +
               QStringList{"Reason: Tc has no natural isotopic composition, so no exact mass!",
                           noPattern}
        << "Composition: Tc, count 1, mass 98.00, 100.00 percent; Reason: Tc has no natural "
           "isotopic composition, so no exact mass!; " +
               noPattern;
    QTest::newRow("no elements: no tip") << "()" << 2 << '.' << QStringList() << "";
}

// After a weight, hovering the result shows the composition, the exact masses and the
// isotope pattern, and screen readers get the same as its description; after an error,
// nothing.
void MainWindowTest::resultTip() {
    QFETCH(QString, formula);
    QFETCH(int, decimals);
    QFETCH(char, decimalSymbol);
    QFETCH(QStringList, cells);
    QFETCH(QString, description);
    const auto form = ShowForm(decimalSymbol);
    ChooseDecimals(*form, decimals);
    for (const QString& typed : {formula, QStringLiteral("h2o")}) {
        form->Edit2->setText(typed);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const bool error = typed != formula;
        QTextDocument tip;
        tip.setHtml(form->Edit1->toolTip());
        QCOMPARE(tip.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 error ? QStringList() : cells);
        // What a screen reader asks the result field for.
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Edit1)->text(QAccessible::Description),
                 error ? QString() : description);
    }
}

// The tip carries the plot itself (a tool tip has no store of images), at a size a reader
// can take in beside the composition, and larger with a larger tip font.
void MainWindowTest::resultTipDrawsThePattern() {
    const QFont tipFont = QToolTip::font();
    std::vector<QSizeF> sizes;
    for (const double scale : {1.0, 2.0}) {
        QFont font = tipFont;
        font.setPointSizeF(tipFont.pointSizeF() * scale);
        QToolTip::setFont(font);
        const auto form = ShowForm();
        form->Edit2->setText(QStringLiteral("C6H5Cl"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const std::vector<ShownImage> images = ImagesOf(form->Edit1->toolTip());
        QCOMPARE(images.size(), std::size_t{1});
        const ShownImage& plot = images.front();
        QVERIFY(!plot.image.isNull());
        QCOMPARE(QSizeF(plot.image.size()) / form->Edit1->devicePixelRatioF(), plot.size);
        const double line = QFontMetricsF(font, form->Edit1).height();
        QVERIFY2(plot.size.width() > 10 * line && plot.size.width() < 30 * line,
                 qPrintable(QString::number(plot.size.width())));
        QVERIFY2(plot.size.height() > 4 * line && plot.size.height() < 12 * line,
                 qPrintable(QString::number(plot.size.height())));
        sizes.push_back(plot.size);
    }
    QToolTip::setFont(tipFont);
    QVERIFY(sizes[1].width() > 1.5 * sizes[0].width());
    QVERIFY(sizes[1].height() > 1.5 * sizes[0].height());
}

// A hundred thousand carbons spread over some 240 nominal masses: a listener hears the
// tallest peaks in the order of their masses and how many smaller ones the plot holds.
void MainWindowTest::wideResultPatternIsReadOutInShort() {
    const auto form = ShowForm();
    form->Edit2->setText(QStringLiteral("C100000"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QString description =
        QAccessible::queryAccessibleInterface(form->Edit1)->text(QAccessible::Description);
    const QString pattern =
        description.mid(description.indexOf(QStringLiteral("isotope pattern: ")));
    const QRegularExpression shape(QStringLiteral(
        "^isotope pattern: ((?:\\d+\\.\\d\\d \\d+\\.\\d\\d percent, )*\\d+\\.\\d\\d \\d+\\.\\d\\d "
        "percent); and (\\d+) smaller peaks, down to (\\d+\\.\\d\\d) percent$"));
    const QRegularExpressionMatch match = shape.match(pattern);
    QVERIFY2(match.hasMatch(), qPrintable(pattern));
    const QStringList spoken = match.captured(1).split(QStringLiteral(", "));
    QCOMPARE(spoken.size(), qsizetype{MaxSpokenPeaks});
    double lastMass = 0.0;
    double lowestSpoken = 100.0;
    for (const QString& peak : spoken) {
        const QStringList numbers = peak.split(QLatin1Char(' '));
        QVERIFY2(numbers[0].toDouble() > lastMass, qPrintable(peak));
        lastMass = numbers[0].toDouble();
        lowestSpoken = std::min(lowestSpoken, numbers[1].toDouble());
    }
    QVERIFY(spoken.join(QString()).contains(QStringLiteral(" 100.00 percent")));
    // Down to 0.1 % of the tallest, as everywhere; the unspoken ones are all smaller.
    const double smallest = match.captured(3).toDouble();
    QVERIFY2(smallest >= 0.1 && smallest < 0.2, qPrintable(match.captured(3)));
    QVERIFY(lowestSpoken > 50.0);
    QVERIFY2(match.captured(2).toInt() > 150, qPrintable(match.captured(2)));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
