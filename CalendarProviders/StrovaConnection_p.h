#pragma once

#include "StrovaDatabase.h"

#include <QString>

#include <sqlcipher/sqlite3.h>

#include <memory>
#include <thread>

namespace tollis::calendarproviders::detail {

// One SQLite connection, closed when the last handle or statement that
// shares it is dropped.
struct StrovaConnection
{
    StrovaConnection(sqlite3 *connection, QString path)
        : db(connection)
        , filePath(std::move(path))
        , owner(std::this_thread::get_id())
    {
    }
    ~StrovaConnection() { sqlite3_close_v2(db); }
    StrovaConnection(const StrovaConnection &) = delete;
    StrovaConnection &operator=(const StrovaConnection &) = delete;

    sqlite3 *db = nullptr;
    QString filePath;
    std::thread::id owner;
};

// Builds handles over a connection; only the opener makes connections.
struct StrovaAccess
{
    static StrovaDatabase wrap(std::shared_ptr<StrovaConnection> connection)
    {
        return StrovaDatabase(std::move(connection));
    }
};

} // namespace tollis::calendarproviders::detail
