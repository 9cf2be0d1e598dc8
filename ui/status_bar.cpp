#include "ui/status_bar.h"

#include "ui/contrast.h"

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setAutoFillBackground(true);
}

void TStatusBar::ShowText(const QString& text, const QColor& background) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);
    colors.setColor(QPalette::WindowText, ReadableTextColor(background));
    setPalette(colors);
    // A message shown without a timeout stays until the next one: the bar's simple text.
    showMessage(text);
    setAccessibleDescription(text);
}
