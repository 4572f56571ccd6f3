#include "controls/exitafterpaint.h"

#include "controls/listbox.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace ExitAfterPaint {

namespace {

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Quits once the watched widget's paint event has been handled.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Runs once the paint has been flushed: the list is on the screen.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("list painted\n", stdout);
                std::fflush(stdout);
                std::fprintf(stderr, "peak-kb %ld\n", peakResidentKb());
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

// Writes "rows painted" once, at the first paint of the named list that shows rows.
class FirstRowsWatch : public QObject
{
public:
    explicit FirstRowsWatch(const QString &name) : QObject(qApp), m_name(name) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *list = qobject_cast<ListBox *>(watched->parent());
        if (list && list->viewport() == watched && list->objectName() == m_name && list->listCount() > 0) {
            std::fputs("rows painted\n", stdout);
            std::fflush(stdout);
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace

void watchFirstRows()
{
    const QString name = qEnvironmentVariable("VEXA_EXIT_AFTER_PAINT");
    if (!name.isEmpty())
        new FirstRowsWatch(name);
}

void install()
{
    const QString name = qEnvironmentVariable("VEXA_EXIT_AFTER_PAINT");
    if (name.isEmpty())
        return;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *list = qobject_cast<ListBox *>(widget);
        if (list && list->objectName() == name) {
            new PaintWatch(list->viewport());
            // It may have been painted during the start-up already: the next paint shows the rows.
            list->viewport()->update();
            return;
        }
    }
    std::fprintf(stderr, "no list named %s\n", qPrintable(name));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace ExitAfterPaint
