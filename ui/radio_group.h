// A titled group of radio buttons in one column, one of which is selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    // Index of the selected item, counted from 0.
    int ItemIndex() const;
    void SetItemIndex(int index);

    QAbstractButton* Item(int index) const;

private:
    QButtonGroup* buttons;
};
