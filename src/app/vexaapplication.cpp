/*
 * Catches any exception that escapes event delivery and hands its message to the application
 * object, which shows it and ends the run.
 */
#include "app/vexaapplication.h"

#include "app/vexa.h"

#include <exception>

VexaApplication::VexaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VexaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        if (Vexa *vexa = Vexa::instance())
            vexa->Event_UnhandledException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        if (Vexa *vexa = Vexa::instance())
            vexa->Event_UnhandledException(QStringLiteral("unknown error"));
    }
    // Reached only after a catch, and also when no application object exists; the event is
    // reported as not handled.
    return false;
}
