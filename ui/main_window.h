// The program's one window: the formula field, the decimals, the compute button, the
// result field and the status bar.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TEditField;
class TRadioGroup;
class TScreenReaderNotice;
class TStatusBar;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `decimalSymbol` is the user's decimal symbol, read once at start and used for every
    // result.
    explicit TForm1(char decimalSymbol, QWidget* parent = nullptr);
    ~TForm1() override;

    // The formula field's caption, which screen readers also give as its name.
    QLabel* Label1;
    // The formula field: the formula the user types.
    TEditField* Edit2;
    // The compute button: weighs the formula into the result field.
    QPushButton* Button1;
    // The result field: the weight last computed, or "?" after an error.
    TEditField* Edit1;
    // The decimals of the result, 2 to 5.
    TRadioGroup* RadioGroup1;
    // The status bar: the banner, or the reason of the last error.
    TStatusBar* StatusBar1;
    // Tells screen reader users the outcome of each computation.
    TScreenReaderNotice* OutcomeNotice;

    // The compute button, clicked or pressed by key.
    void Button1Click(QObject* Sender);
    // Enter released in the formula field, or the focus gone from it to another control.
    void Edit2EditingDone(QObject* Sender);
    // A key typed into the formula field.
    void Edit2KeyPress(QObject* Sender, char& Key);

private:
    // Evaluates the formula field and shows the weight with the chosen decimals, or "?"
    // and the reason of the error. A screen reader hears the outcome once the handler
    // announces it.
    void ComputeWeight();

    const char userDecimalSymbol;
};
