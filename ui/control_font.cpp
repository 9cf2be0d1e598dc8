#include "ui/control_font.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int LaidOutPixelSize = 13;
constexpr int SmallestPixelSize = 8;

// Outside Windows there is no font named "System". Arial and its metric twins, which
// fontconfig finds for the name Arial, fit the fixed layout at 13 pixels (the label needs
// 201 of its 207 pixels). Other fonts may be wider: DejaVu Sans, the usual default, needs
// 232 for the label and fits only at 11 pixels.
QFont BoldFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("System"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Whether the control's one line of text fits its fixed width: a label's text, a button's
// caption with the style's margins, a group's title. Text fields scroll their text and
// need no room for all of it.
bool HasRoomForItsText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        return button->sizeHint().width() <= button->width();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->fontMetrics().horizontalAdvance(group->title()) <= group->width();
    }
    return true;
}

} // namespace

void SetControlFont(std::initializer_list<QWidget*> controls) {
    for (int pixelSize = LaidOutPixelSize;; --pixelSize) {
        const QFont font = BoldFont(pixelSize);
        for (QWidget* control : controls) {
            control->setFont(font);
        }
        if (pixelSize == SmallestPixelSize ||
            std::all_of(controls.begin(), controls.end(), HasRoomForItsText)) {
            return;
        }
    }
}
