// 20,000 distances between shipped airports with CalcAirMiles, as the import and the reports ask
// for them, from positions read once: with no transaction open and inside one. The limit is 50 ms
// for the 20,000 calls.

#include "benchprocess.h"

#include "data/common/flightfcns.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCalls = 20000;
constexpr int kRuns = 7;
constexpr double kLimitMs = 50;

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QString path = application.databasePath();
    if (!Bench::makeFlightLog(path, 0))
        return 1;
    Database db;
    db.setDatabaseFile(path);
    if (!db.connect())
        return 1;
    QStringList codes;
    for (auto rs = db.select(QStringLiteral("select airportCode from airports order by rowid")); rs && !rs->eof(); rs->moveNext())
        codes << rs->idxField(1).stringValue();
    if (codes.size() < 1000) {
        std::fprintf(stderr, "only %lld airports\n", qint64(codes.size()));
        return 1;
    }
    // Pairs spread over the whole table, a few of them unknown codes.
    QVector<QPair<QString, QString>> pairs;
    for (int i = 0; i < kCalls; ++i)
        pairs.append({codes.at(int((i * 7919LL) % codes.size())), i % 50 == 0
                                                                      ? QStringLiteral("Q%1").arg(i % 10, 2, 10, QLatin1Char('0'))
                                                                      : codes.at(int((i * 104729LL + 17) % codes.size()))});

    double sum = 0;
    FlightFcns::AirportPositions airports(db);
    auto run = [&] {
        for (const auto &p : pairs)
            sum += FlightFcns::CalcAirMiles(airports, p.first, p.second);
    };
    // The first call reads the positions: timed on its own.
    const double firstCall = Bench::millis([&] { sum += FlightFcns::CalcAirMiles(airports, codes.at(0), codes.at(1)); });
    QVector<double> outside, inside;
    for (int r = 0; r < kRuns; ++r)
        outside.append(Bench::millis(run));
    // Opens a transaction, rolled back below.
    Bench::require(db.execute(QStringLiteral("insert into flightlog (fltNum) values ('x')")), db, "the insert");
    for (int r = 0; r < kRuns; ++r)
        inside.append(Bench::millis(run));
    db.rollback();

    std::printf("CalcAirMiles on %lld shipped airports (median of %d runs; first call, reading the positions: %.2f ms)\n",
                qint64(codes.size()), kRuns, firstCall);
    const double a = Bench::median(outside), b = Bench::median(inside);
    std::printf("%-40s %9.2f ms   limit %.0f ms   %s\n", "20,000 calls, no transaction open", a, kLimitMs,
                a < kLimitMs ? "ok" : "OVER");
    std::printf("%-40s %9.2f ms   limit %.0f ms   %s\n", "20,000 calls inside a transaction", b, kLimitMs,
                b < kLimitMs ? "ok" : "OVER");
    std::printf("%-40s (checksum %.0f)\n", "", sum);
    return 0;
}
