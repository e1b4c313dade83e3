#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one window with a line of text and ends, like vorlex20 with
// VORLEX_QUIT_WHEN_PAINTED, the first time its loop has nothing to do after
// the window was painted.
namespace {

class Window : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        painted = true;
    }
};

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle("Ein Fenster");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Eingabe Datei :"));
    window.resize(420, 380);
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&window] {
        if (window.painted)
            QCoreApplication::quit();
    });
    return application.exec();
}
