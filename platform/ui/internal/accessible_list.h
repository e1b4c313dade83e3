/*
 * Declares two cooperating accessibility objects, one for the list widget and one for a single
 * row. The list creates its lines in child() and deletes them in its destructor; a line finds its
 * way back through parent(). Lines are leaves of the tree, so their child functions give fixed
 * empty answers.
 */
#pragma once

// Inside platform/ui only: a list box and its lines as assistive technology
// sees them. A line can be clicked (selected or marked) and activated (a
// double click), both through the message queue.

#include <QAccessibleWidget>

#include <map>

class QListWidget;

namespace platform::ui {

class AccessibleList : public QAccessibleWidget {
public:
    explicit AccessibleList(QWidget* widget);
    ~AccessibleList() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QListWidget* view() const;
    // Row number to registered id, filled by the const child(). Ids are kept rather than pointers,
    // because looking one up in Qt shows whether the object still exists.
    mutable std::map<int, QAccessible::Id> m_lines;
};

// Must be registered with Qt by id, as it has no QObject to be found by. It copies no text or
// state, so a change in the list needs no update here.
class AccessibleListLine : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleListLine(QListWidget* view, int line);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int line() const { return m_line; }

private:
    // Becomes null when the widget is destroyed; the functions that use it test it first, directly
    // or through isValid().
    QPointer<QListWidget> m_view;
    // Fixed for the object's life, even when items move; it may come to lie past the end of the
    // list.
    int m_line;
};

}
