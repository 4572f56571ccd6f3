#pragma once

#include <memory>

class Database;

// Owns the connection where the Database's definition is not seen: the windows hold it and hand it
// to the data layer without being able to run a statement on it themselves.
struct DatabaseDeleter
{
    void operator()(Database *db) const;
};
using DatabaseOwner = std::unique_ptr<Database, DatabaseDeleter>;

DatabaseOwner makeDatabase();
