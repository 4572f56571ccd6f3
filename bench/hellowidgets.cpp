// The smallest Qt Widgets program, the start-up benchmark's reference for what any window costs:
// it shows one window with one label and writes "window painted" on its standard output once the
// label has been painted, then quits. It links Qt alone, nothing of Vexa.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// Writes the line at the label's first paint (as the program writes "rows painted" at its list's
// first paint that shows rows), then quits.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("window painted\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel hello(QStringLiteral("Hello, world"));
    FirstPaint watch;
    hello.installEventFilter(&watch);
    hello.show();
    return application.exec();
}
