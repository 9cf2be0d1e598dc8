// A single-line text field with the events the window's handlers are written against.
//
// QLineEdit alone does not give them: its editingFinished is not emitted when the focus
// leaves a field whose text has not changed since the last emission, and it is emitted
// from inside the destruction of a focused, edited field. This field raises instead:
//   keyPressed   for every key press that types an ASCII character (Enter types the
//                carriage return, 13), before the field processes the key;
//   editingDone  when Enter is released after being pressed in the field, and every time
//                the focus moves from the field to another control of the same window,
//                whether the text changed or not.
// After editingDone from Enter the field selects its whole text. The field takes text of
// any length: a pasted formula is never cut short.
#pragma once

#include <QLineEdit>

class QFocusEvent;
class QKeyEvent;

class TEditField : public QLineEdit {
    Q_OBJECT

public:
    explicit TEditField(const QString& text, QWidget* parent = nullptr);

signals:
    // `key` is passed by reference: a handler that sets it to NUL swallows the key.
    void keyPressed(char& key);
    void editingDone();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Set by the press of Enter in this field, so that only its own release ends editing.
    bool enterPressed = false;
};
