#pragma once

// Inside platform/ui only: the Qt widgets behind edit fields and list boxes,
// as classes of their own, so that the accessibility interface asks the
// layer to describe them before Qt's description of its own classes.

#include <QLineEdit>
#include <QListWidget>

namespace platform::ui {

class EditLine : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

class ListLines : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
};

}
