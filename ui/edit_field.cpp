#include "ui/edit_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <limits>

namespace {

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TEditField::TEditField(const QString& text, QWidget* parent) : QLineEdit(parent) {
    // QLineEdit's default limit of 32,767 characters would evaluate a different formula
    // from the one pasted.
    setMaxLength(std::numeric_limits<int>::max());
    setText(text);
}

void TEditField::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().unicode() < 0x80) {
        char key = static_cast<char>(typed.front().unicode());
        emit keyPressed(key);
        if (key == '\0') {
            event->accept();
            return;
        }
    }
    if (IsEnterKey(event)) {
        enterPressed = true;
    }
    QLineEdit::keyPressEvent(event);
}

void TEditField::keyReleaseEvent(QKeyEvent* event) {
    if (IsEnterKey(event) && !event->isAutoRepeat() && enterPressed) {
        enterPressed = false;
        emit editingDone();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void TEditField::focusOutEvent(QFocusEvent* event) {
    enterPressed = false;
    QLineEdit::focusOutEvent(event);
    // Qt has already moved the focus when this runs. Leaving for another window (or for a
    // popup menu, or because the window was deactivated) is not the end of an edit.
    const QWidget* next = QApplication::focusWidget();
    if (next != nullptr && next != this && next->window() == window()) {
        emit editingDone();
    }
}
