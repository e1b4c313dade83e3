/*
 * Shows help topics in a single window of its own, made when first needed and destroyed on
 * closing. A request goes through load(), which refills the topic list only for a different file
 * and then shows the page. Choosing a row in the list leads to show_topic(), and the contents
 * button works by moving the row. The shared pointer to the window clears itself on destruction,
 * and the functions at the end rely on that to tell whether a viewer exists.
 */
#include "platform/ui/internal/help_viewer.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::ui {

namespace {

QString qt(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

class HelpViewerWindow : public QWidget {
public:
    HelpViewerWindow()
    {
        // Closing destroys the window, which clears the pointer in viewer() and ends the loop in
        // wait_until_help_viewer_closed().
        setAttribute(Qt::WA_DeleteOnClose);
        resize(560, 420);
        m_list = new QListWidget;
        m_list->setMaximumWidth(190);
        m_heading = new QLabel;
        QFont bold = m_heading->font();
        bold.setBold(true);
        m_heading->setFont(bold);
        m_text = new QTextBrowser;
        auto* contents = new QPushButton(QStringLiteral("&Inhalt"));
        auto* close = new QPushButton(QStringLiteral("&Schließen"));

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addStretch();
        buttons->addWidget(close);
        auto* page = new QVBoxLayout;
        page->addWidget(m_heading);
        page->addWidget(m_text);
        auto* body = new QHBoxLayout;
        body->addWidget(m_list);
        body->addLayout(page);
        // Laying out into this window gives it the ownership of the widgets made above without a
        // parent.
        auto* outer = new QVBoxLayout(this);
        outer->addLayout(body);
        outer->addLayout(buttons);

        connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { show_topic(row); });
        connect(contents, &QPushButton::clicked, this, [this] { show_contents(); });
        connect(close, &QPushButton::clicked, this, &QWidget::close);
    }

    void load(const std::string& file_name, const std::vector<HelpTopic>& topics, const HelpPage& page)
    {
        // The name alone is not enough: a file read again under the same name with changed titles
        // or texts has to refill the list.
        bool same_file = file_name == m_file_name && same_topics(topics);
        // m_page follows the user's own browsing, so a repeated request for the first page does
        // bring it back after the user has moved on.
        if (same_file && page.title == m_page.title && page.text == m_page.text)
            return;
        if (!same_file) {
            m_file_name = file_name;
            m_topics = topics;
            // Clearing and filling can change the current row, and its signal would call
            // show_topic() while the list is half built.
            QSignalBlocker quiet(m_list);
            m_list->clear();
            for (const HelpTopic& topic : m_topics)
                m_list->addItem(qt(topic.title));
            setWindowTitle(QStringLiteral("Hilfe - ") + qt(file_name));
        }
        show_page(page);
        QSignalBlocker quiet(m_list);
        // The signal stays blocked, because the page is already shown. A page that matches no
        // topic gives row -1: it is displayed, with no line chosen.
        m_list->setCurrentRow(row_of(page));
    }

    HelpViewerView view() const
    {
        HelpViewerView result;
        result.window_title = windowTitle().toStdString();
        result.page = m_page;
        for (const HelpTopic& topic : m_topics)
            result.topic_titles.push_back(topic.title);
        return result;
    }

private:
    bool same_topics(const std::vector<HelpTopic>& topics) const
    {
        if (topics.size() != m_topics.size())
            return false;
        for (size_t i = 0; i < topics.size(); ++i)
            if (topics[i].title != m_topics[i].title || topics[i].text != m_topics[i].text)
                return false;
        return true;
    }

    int row_of(const HelpPage& page) const
    {
        for (size_t i = 0; i < m_topics.size(); ++i)
            if (m_topics[i].title == page.title && m_topics[i].text == page.text)
                return int(i);
        return -1;
    }

    void show_page(const HelpPage& page)
    {
        // Keeps the page as given, since view() and the comparison in load() need it and not what
        // the text widget makes of it.
        m_page = page;
        m_heading->setText(qt(page.title));
        m_text->setPlainText(qt(page.text));
    }

    void show_topic(int row)
    {
        // The list reports row -1 when it has no current line; the page then stays as it is.
        if (row >= 0 && size_t(row) < m_topics.size())
            show_page({m_topics[size_t(row)].title, m_topics[size_t(row)].text});
    }

    void show_contents()
    {
        for (size_t i = 0; i < m_topics.size(); ++i)
            if (!m_topics[i].context) {
                // Moving the row sends the signal that shows the page, so list and text stay in
                // step. Without a contents topic the button does nothing.
                m_list->setCurrentRow(int(i));
                return;
            }
    }

    QListWidget* m_list = nullptr;
    QLabel* m_heading = nullptr;
    QTextBrowser* m_text = nullptr;
    std::string m_file_name;
    std::vector<HelpTopic> m_topics;
    HelpPage m_page;
};

// The one place that holds the viewer. It yields a reference, so that show_help_viewer() can put a
// new window into it after the old one has gone.
QPointer<HelpViewerWindow>& viewer()
{
    static QPointer<HelpViewerWindow> window;
    return window;
}

}

void show_help_viewer(const std::string& file_name, const std::vector<HelpTopic>& topics, const HelpPage& page)
{
    // Without an application object Qt can make no widget, so the request is dropped.
    if (!QApplication::instance())
        return;
    if (!viewer())
        viewer() = new HelpViewerWindow;
    viewer()->load(file_name, topics, page);
    viewer()->show();
    viewer()->raise();
    viewer()->activateWindow();
}

void close_help_viewer()
{
    if (viewer()) {
        viewer()->close();
        // Closing only schedules the deletion for the event loop. Deleting here clears the pointer
        // at once, so a following call sees no viewer even if no events are handled in between.
        delete viewer().data();
    }
}

void wait_until_help_viewer_closed()
{
    // A closed window may still await its deletion, so a hidden one counts as closed too.
    if (!viewer() || !viewer()->isVisible())
        return;
    // Closing deletes the window (WA_DeleteOnClose), so its end is the signal.
    QEventLoop loop;
    QObject::connect(viewer().data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<HelpViewerView> help_viewer_view()
{
    if (!viewer() || !viewer()->isVisible())
        return std::nullopt;
    return viewer()->view();
}

}
