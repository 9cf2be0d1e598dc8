// A control that takes no room on the screen and exists to be spoken by screen readers.
//
// Screen readers such as Orca speak an object of the role Notification each time it
// becomes showing, wherever the focus is. They do not speak a change of name,
// description or text of a control that does not hold the focus: the result field and the
// status bar change silently. Announce() shows the notice anew, and the reader speaks its
// role and its text ("notification Molecular weight 132.14").
#pragma once

#include <QWidget>

class TScreenReaderNotice : public QWidget {
    Q_OBJECT

public:
    explicit TScreenReaderNotice(QWidget* parent = nullptr);

    // What the next Announce() says. Setting it alone says nothing.
    void SetText(const QString& text);
    QString Text() const { return accessibleName(); }

    void Announce();
};
