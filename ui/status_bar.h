// A status bar that shows one text across its whole width on a background colour of its
// own, in a text colour chosen to stay readable on that background.
#pragma once

#include <QStatusBar>

class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Replaces the text and the background. Screen readers find the text as the bar's
    // accessible description, which announces each change.
    void ShowText(const QString& text, const QColor& background);

    QString Text() const { return currentMessage(); }
};
