#pragma once

#include <QMainWindow>

class QFrame;
class QTextBrowser;

// The help window: the start page of the help pages shipped with the program, in a view that
// follows the pages' links; the window takes each page's title.
class helpWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit helpWindow(QWidget *parent = nullptr);

    // The two places of the start page, both derived from the application's folder: the
    // "Resources" folder beside that folder (an application package), then beside the program.
    static QString inResources(const QString &appDir);
    static QString besideProgram(const QString &appDir);
    // The first place that holds the start page, or "" when neither does.
    static QString startPage(const QString &appDir);

    // Whether the view can show HTML; tests turn it off.
    static bool &htmlAvailable();

    QTextBrowser *helpViewer = nullptr;
    QFrame *Separator1 = nullptr;

    // False once the opening failed and the window is closing.
    bool opened() const { return m_opened; }

public slots:
    void Event_Open();
    void helpViewer_TitleChanged(const QString &title);

private:
    bool m_opened = false;
};
