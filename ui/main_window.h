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

    QLabel* Label1;
    TEditField* Edit2;
    QPushButton* Button1;
    TEditField* Edit1;
    TRadioGroup* RadioGroup1;
    TStatusBar* StatusBar1;
    // Tells screen reader users the outcome of each computation.
    TScreenReaderNotice* OutcomeNotice;

    void Button1Click(QObject* Sender);
    void Edit2EditingDone(QObject* Sender);
    void Edit2KeyPress(QObject* Sender, char& Key);

private:
    // Evaluates the formula field and shows the weight with the chosen decimals, or "?"
    // and the reason of the error. A screen reader hears the outcome once the handler
    // announces it.
    void ComputeWeight();

    const char userDecimalSymbol;
};
