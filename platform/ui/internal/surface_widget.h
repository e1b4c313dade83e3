#pragma once

// Inside platform/ui only: the widget of a window painted through Paint
// messages; it shows the window's surface.

#include "platform/ui/handles.h"

#include <QWidget>

namespace platform::ui {

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(WindowHandle window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowHandle m_window;
};

}
