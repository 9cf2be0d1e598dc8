/*
 * Builds one radio button per title and gives it its list position as id, so selection by index
 * goes straight through the button group. Each item's events pass through the group's filter,
 * which redirects keyboard focus.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons(new QButtonGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 4, 0);
    column->setSpacing(0);
    for (int index = 0; index < items.size(); ++index) {
        auto* item = new QRadioButton(items[index], this);
        buttons->addButton(item, index);
        item->installEventFilter(this);
        column->addWidget(item);
    }
}

// Gives -1 while no item is checked, as after construction.
int TRadioGroup::ItemIndex() const {
    return buttons->checkedId();
}

// `index` must be an existing item's, from 0.
void TRadioGroup::SetItemIndex(int index) {
    buttons->button(index)->setChecked(true);
}

QAbstractButton* TRadioGroup::Item(int index) const {
    return buttons->button(index);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractButton* selected = buttons->checkedButton();
        // With item 2 checked, Tab reaching item 0 goes on to item 2, whose own FocusIn passes
        // because it is then `watched`.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            selected != nullptr && selected != watched) {
            // Qt's tab chain enters at the first item (the last one going back).
            selected->setFocus(reason);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
