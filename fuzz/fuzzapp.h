#pragma once

#include "textreaders.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

// One Qt Core application and one database for a whole fuzzing run (the readers need no window);
// a run whose outcome is not sane stops the fuzzer with the reason, so that it keeps the input.
inline TextReaders::Services &fuzzApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *qt = new QCoreApplication(argc, argv);
    static TextReaders::Services *database = new TextReaders::Services;
    Q_UNUSED(qt);
    return *database;
}

inline void stopIfInsane(const QString &problem)
{
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "not sane: %s\n", qPrintable(problem));
    std::abort();
}
