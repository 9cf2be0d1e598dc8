// A titled group of radio buttons in one column, one of which is selected. Tab and
// Shift+Tab into the group land on the selected item, as arrow keys move between items.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* buttons;
};
