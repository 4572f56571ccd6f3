#pragma once

#include <QString>
#include <QStringView>

// A count as messages write it: the number in the user's form (digits grouped as the locale groups
// them), then the word for one or the word for many: "1 flight", "2,000 flights".
QString counted(qint64 count, QStringView one, QStringView many);
