/*
 * Checks the HTML help pages in the help folder beside the data directory. initTestCase loads
 * every page once into a map from file name to text, and every later test reads only that map. One
 * test checks each page for a title and for tag names from a fixed set. Another walks the links
 * breadth-first from index.html, and the last two compare MenuBar1's entries with the pages and
 * with the start page's table of keys.
 */
#include "app/vexa.h"
#include "windows/general/menubar1.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The help pages shipped in resources/help: each has a title, uses only HTML that the help view
// renders, links only to pages in the folder, is reachable from the start page, and every window
// that the menus open has its page.
class TestHelpPages : public QObject
{
    Q_OBJECT

    QDir folder{QStringLiteral(VEXA_DATA_DIR "/../help")};
    // Keyed by bare file name, the same form the links are compared in, so a link such as
    // "./about.html" or "about.html#top" does not match a key.
    QHash<QString, QString> pages; // file name -> text

    // Returns each double-quoted href value of an anchor in document order, with duplicates kept;
    // "<a" and "href" match in any case.
    static QStringList links(const QString &html)
    {
        QStringList found;
        static const QRegularExpression href(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\""),
                                             QRegularExpression::CaseInsensitiveOption);
        for (auto it = href.globalMatch(html); it.hasNext();)
            found << it.next().captured(1);
        return found;
    }

private slots:
    void initTestCase()
    {
        // Only regular files matching *.html directly in the folder are loaded; subfolders are not
        // searched.
        for (const QString &name : folder.entryList({"*.html"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            // A failure in initTestCase aborts the whole test case, so an unreadable page stops
            // every test.
            QVERIFY(file.open(QIODevice::ReadOnly));
            pages.insert(name, QString::fromUtf8(file.readAll()));
        }
        // index.html is where the reachability walk starts and where the table of keys is read.
        QVERIFY(pages.contains("index.html"));
    }

    void everyPageHasATitleAndOnlyRenderedTags()
    {
        // "!doctype" is lowercase because names are lowered before the lookup. A comment "<!--"
        // yields the name "!", which is not in the set.
        static const QSet<QString> rendered = {"html", "head", "meta", "title", "style", "body", "h1", "h2",      "h3",
                                               "p",    "a",    "ul",   "ol",    "li",    "b",    "i",  "em",      "strong",
                                               "code", "pre",  "br",   "table", "tr",    "th",   "td", "!doctype"};
        // [^<]+ needs at least one character, and the trimmed check also rejects a title of only
        // spaces. A page without a match captures an empty string and fails.
        static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
        // Group 1, the slash, is not used, so closing tags are checked under the same names as
        // opening ones.
        static const QRegularExpression tag(QStringLiteral("<(/?)([!a-zA-Z0-9]+)"));
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            QVERIFY2(!title.match(it.value()).captured(1).trimmed().isEmpty(), qPrintable(it.key() + " has no title"));
            for (auto m = tag.globalMatch(it.value()); m.hasNext();) {
                const QString name = m.next().captured(2).toLower();
                QVERIFY2(rendered.contains(name), qPrintable(it.key() + ": <" + name + ">"));
            }
        }
    }

    void linksStayInTheFolderAndReachEveryPage()
    {
        // A page is marked when it is queued, not when it is visited, so a page linked from many
        // places is queued once.
        QSet<QString> reached = {"index.html"};
        QStringList queue = {"index.html"};
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            for (const QString &link : links(pages.value(page))) {
                // A failed check returns from the test at once, so a missing page is never queued
                // or read.
                QVERIFY2(pages.contains(link), qPrintable(page + " links to " + link));
                if (!reached.contains(link)) {
                    reached.insert(link);
                    queue << link;
                }
            }
        }
        // Any page no chain of links reaches from index.html fails here, even if it is linked from
        // another unreachable page.
        const QStringList all = pages.keys();
        for (const QString &page : all)
            QVERIFY2(reached.contains(page), qPrintable(page + " is not reachable from index.html"));
    }

    // Every application-level menu command opens a window; each such window has its page.
    void everyWindowOfTheMenusHasItsPage()
    {
        const QHash<QString, QString> pageOf = {
            {"FileOpenVexaWindow", "flightwindow.html"},
            {"UtilityFlightCategories", "categories.html"},
            {"UtilityAboutVexa", "about.html"},
            {"CodesReferencesAircraftCodes", "aircraft.html"},
            {"CodesReferencesAirlineCodes", "airlines.html"},
            {"CodesReferencesAirportCodes", "airports.html"},
            {"CodesReferencesClassCodes", "classes.html"},
            {"UtilityReports", "reports.html"},
            {"UtilityDatabaseUtilities", "utilities.html"},
            {"HelpVexaHelp", "index.html"},
            {"UtilityPreferences", "preferences.html"},
            {"UtilityRouteMaps", "routemap.html"},
        };
        // An entry counts as opening a window when Vexa has a slot named after it, e.g.
        // "UtilityReports" → "UtilityReports_Action()". FileClose is skipped by name.
        const QMetaObject &app = Vexa::staticMetaObject;
        for (const MenuBar1::Entry &entry : MenuBar1::entries()) {
            const QString name = QString::fromLatin1(entry.name);
            if (name == "FileClose" || app.indexOfSlot(QString(name + "_Action()").toLatin1()) < 0)
                continue;
            QVERIFY2(pageOf.contains(name), qPrintable(name + " opens a window without a help page"));
            QVERIFY2(pages.contains(pageOf.value(name)), qPrintable(pageOf.value(name)));
        }
        // Pages that no menu entry names but that must still be present.
        for (const QString &page : QStringList{"firstrun.html", "import.html", "userreports.html", "statreports.html",
                                               "userqueries.html", "addingflights.html", "findingflights.html"})
            QVERIFY2(pages.contains(page), qPrintable(page));
    }

    // The start page's table of menus and keys gives each item the key the menus give it.
    void keysAreTheMenusKeys()
    {
        // Ampersands are removed so that captions match the page text, e.g. "Cu&t" → "Cut".
        QHash<QString, QString> keyOf; // caption without "&" -> shortcut
        for (const MenuBar1::Entry &entry : MenuBar1::entries())
            keyOf.insert(QString::fromUtf8(entry.caption).remove('&'), QString::fromLatin1(entry.shortcut));
        // The first cell holds "Menu, Item": the text after the first ", " is captured up to the
        // next tag. The second cell holds the keys. No spaces may separate the tags.
        static const QRegularExpression row(QStringLiteral("<tr><td>[^<,]+, ([^<]+)</td><td>([^<]*)</td>"));
        int rows = 0;
        for (auto m = row.globalMatch(pages.value("index.html")); m.hasNext(); ++rows) {
            const QRegularExpressionMatch match = m.next();
            // Items and keys pair by position, e.g. "Next Flight / Previous Flight" with "Ctrl+] /
            // Ctrl+[". keys.value(i) gives an empty string past the end, which matches an item
            // with no shortcut.
            const QStringList items = match.captured(1).split(" / ");
            const QStringList keys = match.captured(2).split(" / ");
            for (qsizetype i = 0; i < items.size(); ++i) {
                QVERIFY2(keyOf.contains(items.at(i)), qPrintable(items.at(i)));
                QCOMPARE(keys.value(i), keyOf.value(items.at(i)));
            }
        }
        // Guards against the pattern matching nothing, which would let the loop pass without
        // checking any row.
        QVERIFY(rows > 5);
    }
};

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
