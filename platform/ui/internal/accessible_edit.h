#pragma once

// Inside platform/ui only: an edit field as assistive technology sees it.
// Its text can be read (never a password field's) but not changed through
// the interface: typed characters go through the field's rules, so text
// reaches it only through the keyboard and the input method.

#include <QAccessibleWidget>

class QLineEdit;

namespace platform::ui {

class AccessibleEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleEdit(QWidget* widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    void selection(int selection_index, int* start_offset, int* end_offset) const override;
    int selectionCount() const override;
    void addSelection(int start_offset, int end_offset) override;
    void removeSelection(int selection_index) override;
    void setSelection(int selection_index, int start_offset, int end_offset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start_offset, int end_offset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start_index, int end_index) override;
    QString attributes(int offset, int* start_offset, int* end_offset) const override;

private:
    QLineEdit* line() const;
    // The text that may be told: none for a password field.
    QString readable_text() const;
};

}
