// The extension button of a menu bar gets its picture only once it is drawn, and then the one the
// style would have given it.

#include "controls/lazyiconstyle.h"
#include "peakmemory.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A style that counts the extension pictures asked of it.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
            ++asked;
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }

    mutable int asked = 0;
};

QImage picture(const QIcon &icon, int side)
{
    return icon.pixmap(side, side).toImage();
}

// A tab widget with two pages, at sizes around and well past the runs that Qt's painter shares
// out, drawn by the application's style.
struct Frames
{
    QWidget window;
    QTabWidget *tabs = new QTabWidget(&window);

    explicit Frames(const QSize &size)
    {
        tabs->addTab(new QWidget, QStringLiteral("Flights"));
        tabs->addTab(new QWidget, QStringLiteral("Query"));
        tabs->setGeometry(3, 2, size.width(), size.height());
        window.resize(size.width() + 5, size.height() + 4);
    }
};

QList<QImage> drawnFrames()
{
    QList<QImage> images;
    for (const QSize &size : {QSize(40, 30), QSize(96, 97), QSize(129, 200), QSize(517, 383), QSize(1021, 701)})
        images << Frames(size).window.grab().toImage();
    return images;
}

} // namespace

class TestLazyIconStyle : public QObject
{
    Q_OBJECT

private slots:
    // Tab widgets' frames show the same pixels as the style under the
    // application's draws, and their drawing starts none of the threads that Qt's painter would
    // share long translucent runs with: those would make the first paint of the flight window
    // wait for them. First, so that nothing before has started them.
    void framesDrawnOnTheWindowsThread()
    {
        QApplication::setStyle(new LazyIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        Frames(QSize(20, 20)).window.grab();
        const qint64 before = processStatusNumber("Threads:");
        QVERIFY(before > 0);
        const QList<QImage> pieces = drawnFrames();
        QCOMPARE(processStatusNumber("Threads:"), before);

        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QList<QImage> whole = drawnFrames();
        QCOMPARE(pieces.size(), whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i)
            QCOMPARE(pieces[i], whole[i]);
        // The style under it does start them: the count above sees them.
        QVERIFY(processStatusNumber("Threads:") > before);
    }

    void samePictures_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("side");
        // clang-format off
        QTest::newRow("menu bar's, 16") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16;
        QTest::newRow("menu bar's, 32") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32;
        QTest::newRow("vertical, 16") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16;
        QTest::newRow("another picture") << int(QStyle::SP_DialogOkButton) << 16;
        // clang-format on
    }

    void samePictures()
    {
        QFETCH(int, which);
        QFETCH(int, side);
        const auto pixmap = QStyle::StandardPixmap(which);
        LazyIconStyle lazy(QStyleFactory::create(QStringLiteral("Fusion")));
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon icon = lazy.standardIcon(pixmap);
        QVERIFY(!icon.isNull());
        QCOMPARE(picture(icon, side), picture(fusion->standardIcon(pixmap), side));
        QCOMPARE(icon.actualSize(QSize(side, side)), fusion->standardIcon(pixmap).actualSize(QSize(side, side)));
    }

    // A menu bar whose menus fit never draws its extension button: its picture is not read. Once
    // the window is too narrow for them, the button shows the style's picture.
    void menuBarReadsItsExtensionPictureWhenDrawn()
    {
        auto *counting = new CountingStyle;
        QApplication::setStyle(new LazyIconStyle(counting));
        QMainWindow window;
        for (const char *title : {"File", "Edit", "Flight", "Utility", "Help"})
            window.menuBar()->addMenu(QString::fromLatin1(title));
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();
        QCOMPARE(counting->asked, 0);

        window.resize(90, 300);
        auto *extension = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension);
        QTRY_VERIFY(extension->isVisible());
        window.grab();
        QCOMPARE(counting->asked, 1);
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(picture(extension->icon(), 16), picture(fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
    }
};

QTEST_MAIN(TestLazyIconStyle)
#include "tst_lazyiconstyle.moc"
