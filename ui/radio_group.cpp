#include "ui/radio_group.h"

#include <QButtonGroup>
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
        column->addWidget(item);
    }
}

int TRadioGroup::ItemIndex() const {
    return buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    buttons->button(index)->setChecked(true);
}

QAbstractButton* TRadioGroup::Item(int index) const {
    return buttons->button(index);
}
