#pragma once

#include <QApplication>

// The Qt application: hands every exception that no handler caught to the application object.
class VexaApplication : public QApplication
{
    Q_OBJECT

public:
    VexaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
