// Accessible roles for widgets whose class alone gives screen readers the wrong one.
#pragma once

#include <QAccessible>

class QWidget;

// Gives `widget` the accessible role `role`. Call it in the widget's constructor, before
// anything asks for the widget's accessible interface: the interface is made once.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
