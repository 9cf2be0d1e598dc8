#include "ui/screen_reader_notice.h"

#include "ui/accessible_role.h"

TScreenReaderNotice::TScreenReaderNotice(QWidget* parent) : QWidget(parent) {
    SetAccessibleRole(this, QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    // Hidden until the first announcement, and then without any area: shown, it has
    // nothing to paint and covers nothing.
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TScreenReaderNotice::SetText(const QString& text) {
    setAccessibleName(text);
}

void TScreenReaderNotice::Announce() {
    hide();
    show();
}
