#include "ui/accessible_role.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* RoleProperty = "zephraneAccessibleRole";

// Asked for each class name of an object, from its own class up. The first answer wins,
// so a widget carrying the role property gets it whatever its class.
QAccessibleInterface* InterfaceWithSetRole(const QString& /*className*/, QObject* object) {
    const QVariant role = object->property(RoleProperty);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!role.isValid() || widget == nullptr) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, role.value<QAccessible::Role>());
}

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(InterfaceWithSetRole);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(RoleProperty, QVariant::fromValue(role));
}
