// Whatever the windows can store comes back from its own backup: generated tables, the codes and
// values that once made a backup unloadable among them, go through Backup and Load in the
// Database Utilities window and must come back as the same rows.
#include "apptest.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct Table
{
    QString name;
    QString word;        // first line of the reload's completion message
    QString backupWord;  // first line of the backup's completion message
    const char *backup;  // button objectName
    const char *load;    // button objectName
    QStringList columns; // as the windows write them
};

const QList<Table> &tables()
{
    static const QList<Table> all = {
        {"airports",
         "Airports",
         "Airports",
         "PushButton5",
         "PushButton1",
         {"airportCode", "airportName", "cityName", "latitude", "longitude", "GMToffset"}},
        {"airlines",
         "Airlines",
         "Airlines",
         "PushButton6",
         "PushButton2",
         {"airlineName", "iataCode", "icaoCode", "ticketCode", "callSign", "boeingCode", "formerIataCode", "airlineRemarks"}},
        {"aircraft",
         "Aircraft",
         "Aircraft",
         "PushButton7",
         "PushButton3",
         {"iataAircraftCode", "icaoAircraftCode", "aircraftType", "aircraftRemarks"}},
        {"classes", "Classes", "Classes", "PushButton8", "PushButton4", {"class", "className", "classRemarks"}},
        {"flightlog",
         "Flightlog",
         "FlightLog",
         "PushButton9",
         "PushButton10",
         {"fltDate", "fltAirline", "fltNum", "fromCity", "fromScheduled", "fromActual", "toCity", "toScheduled", "toActual",
          "remarks", "fltMiles", "fltClass", "fltSeat", "aircraftCode", "aircraftRegNum", "fltCategory", "ffMiles", "toDate"}},
    };
    return all;
}

// Values as the windows store them: text from their fields ("" when empty, never NULL), numbers
// as typed and read, times as "HH:MM:00" or NULL.
class RowMaker
{
public:
    explicit RowMaker(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(n)); }

    // A code of min to max characters, sorting anywhere: digits and blanks sort first.
    QString code(int min, int max)
    {
        static const QString letters = QStringLiteral("09AZaz '-.É");
        QString s;
        const int length = min + below(max - min + 1);
        for (int i = 0; i < length; ++i)
            s += letters.at(below(int(letters.size())));
        return s;
    }

    QString line(bool required = false)
    {
        static const QStringList pieces = {"O'Hare",  "\"quoted\"", "Zürich", "東京", "a: b", ": lead", "x:y",
                                           " blank ", "NULL",       "null",   "-",    "0",    "1e5",    "it's",
                                           "ÅÄÖ",     "; drop",     "\\",     "%",    "?"};
        QString s;
        const int count = (required ? 1 : 0) + below(3);
        for (int i = 0; i < count; ++i)
            s += (i > 0 ? QStringLiteral(" ") : QString()) + pieces.at(below(int(pieces.size())));
        return s;
    }

    // Text of a field of several lines.
    QString lines()
    {
        QStringList parts;
        const int count = below(3);
        for (int i = 0; i < count; ++i)
            parts << line();
        return parts.join(u'\n');
    }

    // A number as the windows read it from typed text: NULL when the field was left empty.
    QVariant typedNumber(double limit, int decimals)
    {
        if (below(4) == 0)
            return QVariant();
        const double v = (m_random.generateDouble() * 2 - 1) * limit;
        return QString::number(v, 'f', below(decimals + 1)).toDouble();
    }

    QVariant time()
    {
        if (below(3) == 0)
            return QVariant();
        return QStringLiteral("%1:%2:00").arg(below(24), 2, 10, QLatin1Char('0')).arg(below(60), 2, 10, QLatin1Char('0'));
    }

    QString date() { return QDate(1990, 1, 1).addDays(below(15000)).toString(Qt::ISODate); }

    // Miles as the flight log holds them: whole numbers as integers, fractions as doubles.
    QVariant miles()
    {
        switch (below(3)) {
        case 0:
            return 0;
        case 1:
            return below(20000);
        default:
            return below(20000) + 0.5;
        }
    }

    QVariantList row(const QString &table)
    {
        if (table == "airports")
            return {code(1, 3).toUpper(), line(true), line(true), typedNumber(90, 6), typedNumber(180, 6), typedNumber(14, 3)};
        if (table == "airlines")
            return {line(true), code(0, 2), code(0, 3), code(0, 3), line(), code(0, 2), code(0, 2), lines()};
        if (table == "aircraft")
            return {code(1, 3), code(0, 4), line(true), lines()};
        if (table == "classes")
            return {code(1, 2), line(true) + (below(2) ? "\nsecond line" : ""), lines()};
        const QString departure = date();
        return {departure,  code(0, 3), code(0, 5),
                code(0, 3), time(),     time(),
                code(0, 3), time(),     time(),
                lines(),    miles(),    code(0, 2),
                code(0, 4), code(0, 3), line(),
                line(),     miles(),    QDate::fromString(departure, Qt::ISODate).addDays(below(2)).toString(Qt::ISODate)};
    }

private:
    QRandomGenerator m_random;
};

// Rows that made a backup unloadable once: a code that sorts before every three-letter one, no
// coordinates on the first line, a name holding ": ", a ticket code typed as text.
QList<QVariantList> knownBreakers(const QString &table)
{
    const QVariant null;
    if (table == "airports")
        return {{"0A", "Strip", "Nowhere", null, null, null}, {" 1", "London: Heathrow", "London", 51.4775, -0.461389, null}};
    if (table == "airlines")
        return {{" Air", "", "", "74", "", "", "", ""}, {"0 Air", "", "", "abc", "", "", "", "a\nb"}};
    if (table == "aircraft")
        return {{"32", "", "Airbus", "narrow body"}, {"0", "", "Zero", ""}};
    if (table == "classes")
        return {{"0", "Zero", ""}, {"PE", "Premium\nEconomy", ""}};
    return {{"1990-01-01", "", "", "", null, null, "", null, null, "", 0, "", "", "", "", "", 0, "1990-01-01"}};
}

} // namespace

class TestBackupReload : public AppTest
{
    Q_OBJECT

    QPointer<DBUtilsWindow> w;

    void click(const char *button)
    {
        QPushButton *b = w->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(b);
        b->click();
    }

    // The table's rows, each value quoted so that its type counts too, in a fixed order.
    QStringList content(const Table &table)
    {
        QStringList quoted;
        for (const QString &column : table.columns)
            quoted << "quote(" + column + ")";
        QStringList all = rows(t->db(), "select " + quoted.join(", ") + " from " + table.name);
        all.sort();
        return all;
    }

    void fill(const Table &table, const QList<QVariantList> &values)
    {
        QVERIFY(t->db().execute("delete from " + table.name));
        const QString sql = QString("insert into %1 (%2) values (%3)")
                                .arg(table.name, table.columns.join(','), QStringList(table.columns.size(), "?").join(','));
        for (const QVariantList &row : values)
            QVERIFY2(t->db().execute(sql, row), qPrintable(t->db().errorMessage()));
        QVERIFY(t->db().commit());
    }

private slots:
    void init()
    {
        startWithDatabase();
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
    }

    void everyTableComesBackAsStored_data()
    {
        QTest::addColumn<int>("table");
        for (int i = 0; i < tables().size(); ++i)
            QTest::newRow(qPrintable(tables().at(i).name)) << i;
    }

    void everyTableComesBackAsStored()
    {
        QFETCH(int, table);
        const Table &tbl = tables().at(table);
        const QString path = t->path("backup.txt");
        for (quint32 seed = 1; seed <= 12; ++seed) {
            RowMaker make(seed);
            QList<QVariantList> values = knownBreakers(tbl.name);
            const int count = make.below(30);
            for (int i = 0; i < count; ++i)
                values << make.row(tbl.name);
            // Now and then only the generated rows, now and then none at all.
            if (seed % 5 == 0)
                values = values.mid(knownBreakers(tbl.name).size());
            fill(tbl, values);
            const QStringList before = content(tbl);

            t->prompts->messages.clear();
            t->prompts->chooseFile(path);
            click(tbl.backup);
            t->prompts->answer("Yes");
            t->prompts->chooseFile(path);
            click(tbl.load);
            QCOMPARE(t->prompts->messages,
                     QStringList({tbl.backupWord + "\n\nTable backup complete.", tbl.word + "\n\nTable load complete."}));
            const QStringList after = content(tbl);
            if (after != before) {
                for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
                    if (before.value(i) != after.value(i))
                        qWarning() << "seed" << seed << "stored" << before.value(i) << "reloaded" << after.value(i);
            }
            QCOMPARE(after, before);
        }
    }
};

QTEST_MAIN(TestBackupReload)
#include "tst_backupreload.moc"
