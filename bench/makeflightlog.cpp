// makeflightlog [--shuffled] N FILE: writes a Vexa database FILE with the shipped reference data
// and N generated flights (the same N always gives the same flights), stored in date order or,
// with --shuffled, in an order that does not follow the dates; for benchmarks and trials.

#include "flightloggen.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments();
    const bool shuffled = args.removeAll(QStringLiteral("--shuffled")) > 0;
    bool ok = false;
    const int flights = args.value(1).toInt(&ok);
    if (args.size() != 3 || !ok || flights < 0) {
        std::fprintf(stderr, "usage: makeflightlog [--shuffled] FLIGHTS FILE\n");
        return 2;
    }
    if (QFile::exists(args.at(2))) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(args.at(2)));
        return 1;
    }
    return Bench::makeFlightLog(args.at(2), flights, shuffled) ? 0 : 1;
}
