#pragma once

#include "base/clock.h"

// A clock that says what the test tells it.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(15, 45))) : current(std::move(now)) {}
    QDateTime now() const override { return current; }
    QDateTime current;
};
