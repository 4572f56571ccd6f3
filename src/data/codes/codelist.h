#pragma once

#include "base/listrows.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// Fills a code window's list from a look-up statement (its values bound): one cell per field
// named, in that order, and, when keyPosition (the 1-based place of the rowid in the SELECT) is
// not 0, the rowid as each row's key and as the text of a last cell. None when the database
// refused the statement (its error() and errorMessage() say why).
std::optional<ListRows> listCodes(Database &db, const QString &sql, const QVariantList &values, const QStringList &fields,
                                  int keyPosition);
