/*
 * Sets up the main window's name, title and size, with a menu bar made for it and an empty central
 * widget.
 */
#include "flightlog/vexawindow.h"

#include "core/menubar1.h"
#include "core/vexa.h"

VexaWindow::VexaWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VexaWindow"));
    setWindowTitle(QStringLiteral("Vexa"));
    resize(700, 480);
    // The application's menu bar builds one for this window, which then owns it.
    setMenuBar(App()->menuBar().createFor(this));
    setCentralWidget(new QWidget(this));
}
