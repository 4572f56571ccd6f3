#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The eleven statistical reports: each a fixed statement over the whole flight log with its own
// headings, column widths and right-aligned columns.
struct StatReport
{
    QString title;
    QString statement;
    QStringList headings;
    QString widths;
    QList<int> rightAligned;
};

namespace StatReports {

const QVector<StatReport> &all();
// The report of a popup row's text (case ignored); nullptr for a separator or an unknown text.
const StatReport *find(const QString &title);

} // namespace StatReports
