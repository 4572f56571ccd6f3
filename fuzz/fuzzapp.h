#pragma once

#include "textreaders.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// One offscreen application and one database for a whole fuzzing run; a run whose outcome is not
// sane stops the fuzzer with the reason, so that it keeps the input.
inline TextReaders::Services &fuzzApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *qt = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    static TextReaders::Services *app = [] {
        auto *t = new TextReaders::Services;
        TextReaders::prepare(*t);
        return t;
    }();
    Q_UNUSED(qt);
    return *app;
}

inline void stopIfInsane(const QString &problem)
{
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "not sane: %s\n", qPrintable(problem));
    std::abort();
}
