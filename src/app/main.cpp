#include "app/vexa.h"
#include "app/vexaapplication.h"
#include "controls/exitafterpaint.h"
#include "controls/lazyiconstyle.h"

#include <QLocale>
#include <QStyleFactory>

#include <exception>

int main(int argc, char *argv[])
{
    VexaApplication application(argc, argv);
    // The style the platform gives (or the one asked for), with the menu bars' hidden extension
    // pictures read when first drawn, not before the first paint.
    application.setStyle(new LazyIconStyle(QStyleFactory::create(QApplication::style()->name())));
    QLocale::setDefault(QLocale::system());
    // Closing a splash or a dialog during the start-up must not end the run.
    application.setQuitOnLastWindowClosed(false);

    ExitAfterPaint::watchFirstRows();
    Vexa vexa(QCoreApplication::applicationDirPath(), std::make_unique<QtPrompts>(), std::make_unique<Clock>());
    try {
        if (!vexa.Event_Open())
            return 0;
    } catch (const std::exception &error) {
        vexa.Event_UnhandledException(QString::fromLocal8Bit(error.what()));
        return 1;
    } catch (...) {
        vexa.Event_UnhandledException(QStringLiteral("unknown error"));
        return 1;
    }
    application.setQuitOnLastWindowClosed(true);
    ExitAfterPaint::install();
    const int status = application.exec();
    vexa.Event_Close();
    return status;
}
