#pragma once

// Inside platform/ui only: turns the display's input events into queued
// messages for the window they were meant for.

#include <QObject>

class QKeyEvent;

namespace platform::ui {

class InputRouter : public QObject {
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The old platform's virtual key for a key event; 0 when it has none.
int virtual_key_of(const QKeyEvent& event);

}
