#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The application's menu bar. One set of actions (objectName = the item's name) is shared by a
// QMenuBar on every top-level window. A chosen item runs "<Name>_Action" on the active window when
// it has one, else on the application object; the editing items act on the focused field.
class MenuBar1 : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        const char *in; // "" for the bar, else the name of the menu the entry goes into
        const char *name;
        const char *caption;  // "-" for a separator
        const char *shortcut; // "" for none
    };
    static const QList<Entry> &entries();

    // How a chosen item is served: the editing items act on the focused field, the window items
    // on the active window's "<Name>_Action", Quit ends the run, every other item runs the
    // application's "<Name>_Action".
    enum class Route { Edit, Window, Quit, Application };
    static Route route(const QString &name);
    // Application items whose handler does not exist (none, in a sound build).
    QStringList unconnectedItems() const { return m_unconnected; }

    // app serves the application items by its "<Name>_Action" slots. The one menu bar of the run
    // is shared() while it exists.
    explicit MenuBar1(QObject *app);
    ~MenuBar1() override;
    static MenuBar1 *shared();

    // Builds a menu bar for the window from the shared actions; the window owns it.
    QMenuBar *createFor(QWidget *window);

    QAction *item(const QString &name) const { return m_actions.value(name); }
    void setMenusEnabled(const QStringList &menuNames, bool enabled);
    bool menuEnabled(const QString &menuName) const { return !m_disabledMenus.contains(menuName); }

    // Works out which items have a handler now: the window items only on a window that serves
    // them, the editing items only on a field that can edit.
    void refresh();

signals:
    // The items are being worked out anew: the application enables its own.
    void refreshing();
    // Quit was chosen.
    void quitChosen();

private:
    void trigger(const QString &name);
    void connectToApplication(QAction *action, const QString &name);
    void edit(const QString &name);

    QObject *m_app;
    QHash<QString, QAction *> m_actions;
    QList<QPointer<QMenu>> m_menus;
    QStringList m_disabledMenus;
    QStringList m_unconnected;
};
