/*
 * Tests the help window: which folder supplies its start page, the messages shown when the pages
 * or HTML support are missing, and the open window's size, placement, link following and Edit
 * menu. Each test gets an emptied temporary folder and a new Vexa application built in init with
 * fake prompts and a fixed clock. Pages are written as small HTML files before openHelp runs the
 * menu command, and the registry lookup then finds the window. cleanup closes every window, drops
 * the application and turns the htmlAvailable flag back on, so no test sees another's state.
 */
#include "controls/windowregistry.h"
#include "testapp.h"
#include "windows/general/helpwindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

namespace {

// The page's folder is created first, so the nested help folders need not exist; the title element
// becomes the window title the tests check. On failure QVERIFY returns from this helper only,
// while the test still records the failure.
void writePage(const QString &path, const QString &title, const QString &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body).toUtf8());
}

} // namespace

// The application folder is "app" inside a temporary folder, so that the package's Resources
// folder beside it stays inside the temporary folder too.
class TestHelpWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    // Non-owning: points at the FakePrompts moved into app, so it is valid only while app lives.
    FakePrompts *prompts = nullptr;
    std::unique_ptr<Vexa> app;

    QString appDir() const { return root.filePath("app"); }
    // The trailing slash lets a page name such as "index.html" be appended directly.
    QString resources() const { return root.filePath("Resources/Vexa Help/"); }
    QString beside() const { return root.filePath("app/Vexa Help/"); }

    helpWindow *openHelp()
    {
        app->HelpVexaHelp_Action();
        // Deferred deletions run before the lookup, so a window closed during opening is no longer
        // returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return WindowRegistry::existing<helpWindow>();
    }

private slots:
    void init()
    {
        // Removes pages left by the previous test or data row; mkpath then recreates the root
        // together with the app folder.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(appDir());
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        // The application takes ownership of the prompts and clock; only the raw pointer stays
        // here.
        app = std::make_unique<Vexa>(appDir(), std::move(fake), std::make_unique<FixedClock>());
    }

    void cleanup()
    {
        WindowRegistry::closeAll();
        app.reset();
        // htmlAvailable returns an assignable reference, so a value set by htmlNotAvailable would
        // otherwise carry into later tests.
        helpWindow::htmlAvailable() = true;
    }

    // The start page comes from the package's Resources folder, else from beside the program; a
    // place without the start page itself counts as missing.
    void startPageFromTheFirstPlaceThatHasIt_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("both places") << QStringList({"resources", "beside"}) << "From Resources";
        QTest::newRow("beside only") << QStringList("beside") << "Beside";
        // Resources holds only other.html, so it counts as missing and the page beside the program
        // is used.
        QTest::newRow("Resources without its start page") << QStringList({"resources other page", "beside"}) << "Beside";
        // An empty expected title means no window is expected, only the missing-files message.
        QTest::newRow("neither") << QStringList("resources other page") << "";
        // clang-format on
    }

    void startPageFromTheFirstPlaceThatHasIt()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, title);
        if (pages.contains("resources"))
            writePage(resources() + "index.html", "From Resources", "<p>Package</p>");
        if (pages.contains("resources other page"))
            writePage(resources() + "other.html", "Other", "<p>Other</p>");
        if (pages.contains("beside"))
            writePage(beside() + "index.html", "Beside", "<p>Beside</p>");

        helpWindow *help = openHelp();
        if (title.isEmpty()) {
            QCOMPARE(prompts->messages, QStringList("The help files are not present in the application package."));
            QVERIFY(!help);
            return;
        }
        QVERIFY(prompts->messages.isEmpty());
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), title);
    }

    void htmlNotAvailable()
    {
        writePage(beside() + "index.html", "Beside", "<p>Beside</p>");
        helpWindow::htmlAvailable() = false;
        QVERIFY(!openHelp());
        QCOMPARE(prompts->messages, QStringList("Help system is not available."));
    }

    void windowFollowsLinksAndServesTheEditMenu()
    {
        writePage(beside() + "index.html", "Start", "<p>Welcome to the help.</p><p><a href=\"second.html\">Second page</a></p>");
        writePage(beside() + "second.html", "Second", "<p>The second page.</p>");
        helpWindow *help = openHelp();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QString("Start"));
        QCOMPARE(help->centralWidget()->size(), QSize(640, 480));
        QVERIFY(!(help->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window's right edge sits 20 pixels in from the right of the screen's available area.
        QCOMPARE(help->x() + help->width(), screen.x() + screen.width() - 20);
        // No empty band between the menu bar and the page.
        QCOMPARE(help->helpViewer->geometry(), QRect(0, 1, 640, 479));

        // The Edit menu's Select All and Copy act on the view.
        help->activateWindow();
        help->helpViewer->setFocus();
        // The window must be the active one so the refreshed menu bar routes Select All and Copy
        // to its view.
        QApplication::setActiveWindow(help);
        app->menuBar().refresh();
        app->menuBar().item("EditSelectAll")->trigger();
        app->menuBar().item("EditCopy")->trigger();
        QVERIFY2(QApplication::clipboard()->text().contains("Welcome to the help."),
                 qPrintable(QApplication::clipboard()->text()));

        // A followed link retitles the window: Tab reaches the link, Return follows it.
        help->helpViewer->moveCursor(QTextCursor::Start);
        QTest::keyClick(help->helpViewer, Qt::Key_Tab);
        QTest::keyClick(help->helpViewer, Qt::Key_Return);
        QCOMPARE(help->windowTitle(), QString("Second"));
        QVERIFY(help->helpViewer->toPlainText().contains("The second page."));

        // The view follows the window down to its smallest size; the separator keeps its height.
        help->resize(200, help->minimumHeight());
        // At the smallest size the view keeps the one-pixel offset seen at full size (480 - 1 =
        // 479), here 100 - 1 = 99.
        QCOMPARE(help->helpViewer->geometry(), QRect(0, 1, 200, 99));
        QCOMPARE(help->Separator1->geometry(), QRect(0, 0, 200, 3));
        QCOMPARE(help->minimumSize(), QSize(200, help->height()));

        // A second help command brings back the same window and shows no message.
        QCOMPARE(openHelp(), help);
        QVERIFY(prompts->messages.isEmpty());
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
