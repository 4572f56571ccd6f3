#pragma once

#include <QMainWindow>

// The main window: the flight list and the flight form.
class VexaWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VexaWindow(QWidget *parent = nullptr);
};
