#pragma once

// Inside platform/ui only: a window of the layer as assistive technology
// sees it: dialogs and windows, buttons, texts, pictures, frames and the
// progress indicators of registered classes.

#include <QAccessibleWidget>

namespace platform::ui {

class AccessibleControl : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleControl(QWidget* widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

    // The value of a progress indicator (a percentage); read only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
};

}
