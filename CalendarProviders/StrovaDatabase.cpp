/*
 * Implements the statement and handle over a leased SQLCipher connection. Each handle call first
 * checks the lease: it must still hold a connection and be used on the thread that opened it, or
 * the call fails with SQLITE_MISUSE. prepare takes statements from the connection's cache, and
 * release hands them back. Binds and steps keep only the first error and stop after it, so a chain
 * of calls reports once. Anything that may write calls the lease's guardWrites before SQLite runs
 * it, and a corrupt or non-database code marks the connection as damaged.
 */
#include "StrovaDatabase.h"

#include "StrovaConnection_p.h"

namespace tollis::calendarproviders {

namespace {

StrovaError wrongThread()
{
    return {SQLITE_MISUSE, QStringLiteral("The store handle was used on a thread other than the one that opened it")};
}

StrovaError closedHandle()
{
    return {SQLITE_MISUSE, QStringLiteral("The store handle is not open")};
}

// Notes damage on the connection, so that the operation that met it can
// repair the store, and describes the error.
StrovaError errorOf(detail::StrovaConnection *connection, int code)
{
    // Without a connection there is no sqlite3 handle to ask, so only the code's fixed text can
    // describe the error.
    sqlite3 *db = connection ? connection->db : nullptr;
    // The low byte is the primary code: an extended SQLITE_CORRUPT_VTAB (267) masks to
    // SQLITE_CORRUPT (11), so extended damage codes also set damageMet.
    const int primary = code & 0xff;
    if (connection && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB))
        connection->damageMet = true;
    // sqlite3_errmsg gives the connection's latest and often fuller message; a null pointer falls
    // back to the code's fixed text.
    const char *text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, QString::fromUtf8(text ? text : sqlite3_errstr(code))};
}

} // namespace

std::optional<StrovaError> unstorableText(QStringView text)
{
    // A refused text carries SQLITE_MISMATCH, so callers get a SQLite-style code even though
    // SQLite was never called.
    if (text.isValidUtf16())
        return std::nullopt;
    return StrovaError{SQLITE_MISMATCH, QStringLiteral("The text is not valid Unicode (it holds an unpaired surrogate) and cannot be stored")};
}

// ---- StrovaStatement ----------------------------------------------------

StrovaStatement::StrovaStatement(std::shared_ptr<detail::StrovaLease> lease, void *statement, QString sql,
                                 std::optional<StrovaError> error)
    : m_lease(std::move(lease))
    , m_statement(statement)
    , m_sql(std::move(sql))
    , m_error(std::move(error))
{
}

// The source's statement pointer is nulled, so its destructor does not give the same statement
// back a second time.
StrovaStatement::StrovaStatement(StrovaStatement &&other) noexcept
    : m_lease(std::move(other.m_lease))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_error(std::move(other.m_error))
{
}

StrovaStatement &StrovaStatement::operator=(StrovaStatement &&other) noexcept
{
    if (this != &other) {
        // The statement held before is given back first, while this object's lease still keeps its
        // connection alive.
        release();
        m_lease = std::move(other.m_lease);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_sql = std::move(other.m_sql);
        m_error = std::move(other.m_error);
    }
    return *this;
}

StrovaStatement::~StrovaStatement()
{
    release();
}

void StrovaStatement::release()
{
    // Back to the connection's cache while the lease (and so the
    // connection) is still held; the cache resets it, which also ends any
    // read it left open.
    if (m_statement && m_lease && m_lease->connection)
        m_lease->connection->giveBack(static_cast<sqlite3_stmt *>(m_statement), m_sql);
    // Cleared even when nothing was given back, so a later release, such as the destructor's, does
    // nothing.
    m_statement = nullptr;
}

// Checks run in order: a kept error wins; then a missing lease, connection or statement becomes
// closedHandle; then a foreign thread. The last two are stored, so the statement stays failed from
// then on.
bool StrovaStatement::usable()
{
    if (m_error)
        return false;
    if (!m_lease || !m_lease->connection || !m_statement) {
        m_error = closedHandle();
        return false;
    }
    if (m_lease->owner != std::this_thread::get_id()) {
        m_error = wrongThread();
        return false;
    }
    return true;
}

void StrovaStatement::fail(int code)
{
    // Only the first error is kept, so later failures leave the original reason in error().
    if (!m_error)
        m_error = errorOf(m_lease ? m_lease->connection.get() : nullptr, code);
}

StrovaStatement &StrovaStatement::bind(int index, const StrovaValue &value)
{
    // Maps each StrovaValue alternative onto its typed bind; std::visit will not compile if an
    // alternative is added without an overload here.
    struct Binder
    {
        StrovaStatement &s;
        int i;
        void operator()(std::monostate) const { s.bindNull(i); }
        void operator()(qint64 v) const { s.bindInt64(i, v); }
        void operator()(double v) const { s.bindDouble(i, v); }
        void operator()(const QString &v) const { s.bindText(i, v); }
        void operator()(const QByteArray &v) const { s.bindBlob(i, v); }
    };
    std::visit(Binder{*this, index}, value);
    return *this;
}

StrovaStatement &StrovaStatement::bindText(int index, const QString &value)
{
    if (!usable())
        return *this;
    if (auto refused = unstorableText(value)) {
        m_error = refused;
        return *this;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns.
    const int rc = sqlite3_bind_text64(static_cast<sqlite3_stmt *>(m_statement), index, utf8.constData(),
                                       static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

StrovaStatement &StrovaStatement::bindInt64(int index, qint64 value)
{
    if (!usable())
        return *this;
    const int rc = sqlite3_bind_int64(static_cast<sqlite3_stmt *>(m_statement), index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

StrovaStatement &StrovaStatement::bindDouble(int index, double value)
{
    if (!usable())
        return *this;
    const int rc = sqlite3_bind_double(static_cast<sqlite3_stmt *>(m_statement), index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

StrovaStatement &StrovaStatement::bindBlob(int index, const QByteArray &value)
{
    if (!usable())
        return *this;
    // A zero-length blob still binds as a blob, not as NULL.
    static const char empty = 0;
    // SQLITE_TRANSIENT copies the bytes here too, so the QByteArray need not outlive the
    // statement.
    const int rc = sqlite3_bind_blob64(static_cast<sqlite3_stmt *>(m_statement), index,
                                       value.isEmpty() ? &empty : value.constData(),
                                       static_cast<sqlite3_uint64>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

StrovaStatement &StrovaStatement::bindNull(int index)
{
    if (!usable())
        return *this;
    const int rc = sqlite3_bind_null(static_cast<sqlite3_stmt *>(m_statement), index);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

StrovaStatement &StrovaStatement::bindOptionalText(int index, const std::optional<QString> &value)
{
    return value ? bindText(index, *value) : bindNull(index);
}

StrovaStatement &StrovaStatement::bindAll(std::initializer_list<StrovaValue> values)
{
    // Parameters start at 1. Once a bind fails, usable() turns the later binds into no-ops, and
    // the error comes out at step.
    int index = 1;
    for (const StrovaValue &value : values)
        bind(index++, value);
    return *this;
}

StrovaStatement::Step StrovaStatement::step()
{
    if (!usable())
        return Error;
    // Only statements that may change the database reach guardWrites, so a pure read never takes
    // the lock file or checks whether the store moved.
    if (!sqlite3_stmt_readonly(static_cast<sqlite3_stmt *>(m_statement))) {
        if (auto error = m_lease->guardWrites()) {
            m_error = std::move(error);
            return Error;
        }
    }
    // Only SQLITE_ROW and SQLITE_DONE count as success; busy, constraint and damage codes all
    // become the kept error through fail.
    const int rc = sqlite3_step(static_cast<sqlite3_stmt *>(m_statement));
    if (rc == SQLITE_ROW)
        return Row;
    if (rc == SQLITE_DONE)
        return Done;
    fail(rc);
    return Error;
}

void StrovaStatement::reset()
{
    // Skipped for a closed handle or a foreign thread. Unlike step, it records no error, and the
    // bindings stay because sqlite3_clear_bindings is not called.
    if (m_statement && m_lease && m_lease->owner == std::this_thread::get_id())
        sqlite3_reset(static_cast<sqlite3_stmt *>(m_statement));
}

int StrovaStatement::columnCount() const
{
    // Each column getter answers a neutral value (0, empty or null) when there is no statement,
    // instead of calling SQLite.
    return m_statement ? sqlite3_column_count(static_cast<sqlite3_stmt *>(m_statement)) : 0;
}

bool StrovaStatement::columnIsNull(int column) const
{
    return !m_statement || sqlite3_column_type(static_cast<sqlite3_stmt *>(m_statement), column) == SQLITE_NULL;
}

QString StrovaStatement::columnText(int column) const
{
    if (!m_statement)
        return {};
    auto *stmt = static_cast<sqlite3_stmt *>(m_statement);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // The byte count is read after sqlite3_column_text, since that call may convert the value and
    // change its length; a NULL column gives a null pointer and so an empty QString.
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

std::optional<QString> StrovaStatement::columnOptionalText(int column) const
{
    // NULL is told apart from empty text here, since columnText returns an empty QString for both.
    if (columnIsNull(column))
        return std::nullopt;
    return columnText(column);
}

qint64 StrovaStatement::columnInt64(int column) const
{
    return m_statement ? sqlite3_column_int64(static_cast<sqlite3_stmt *>(m_statement), column) : 0;
}

double StrovaStatement::columnDouble(int column) const
{
    return m_statement ? sqlite3_column_double(static_cast<sqlite3_stmt *>(m_statement), column) : 0.0;
}

QByteArrayView StrovaStatement::columnBlobView(int column) const
{
    if (!m_statement)
        return {};
    auto *stmt = static_cast<sqlite3_stmt *>(m_statement);
    const void *data = sqlite3_column_blob(stmt, column);
    // A zero-length blob can come back as a null pointer, so the size is read only when there is
    // data; the view points into SQLite's own memory.
    return QByteArrayView(static_cast<const char *>(data), data ? sqlite3_column_bytes(stmt, column) : 0);
}

StrovaStatement::Type StrovaStatement::columnType(int column) const
{
    // A missing statement is treated as SQLITE_NULL, so it maps to Null.
    switch (m_statement ? sqlite3_column_type(static_cast<sqlite3_stmt *>(m_statement), column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return Integer;
    case SQLITE_FLOAT:
        return Float;
    case SQLITE_TEXT:
        return Text;
    case SQLITE_BLOB:
        return Blob;
    default:
        return Null;
    }
}

QByteArray StrovaStatement::columnBlob(int column) const
{
    if (!m_statement)
        return {};
    auto *stmt = static_cast<sqlite3_stmt *>(m_statement);
    const void *data = sqlite3_column_blob(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    // Copies the bytes, so unlike columnBlobView the result outlives the next step or reset.
    return data ? QByteArray(static_cast<const char *>(data), bytes) : QByteArray();
}

// ---- StrovaDatabase -----------------------------------------------------

StrovaDatabase::StrovaDatabase(std::shared_ptr<detail::StrovaLease> lease)
    : m_lease(std::move(lease))
{
}

bool StrovaDatabase::isOpen() const
{
    // All three links must hold: a default-constructed handle has no lease, and a lease may have
    // no connection.
    return m_lease && m_lease->connection && m_lease->connection->db;
}

QString StrovaDatabase::filePath() const
{
    return isOpen() ? m_lease->connection->filePath : QString();
}

std::optional<StrovaError> StrovaDatabase::checkThread() const
{
    if (!isOpen())
        return closedHandle();
    if (m_lease->owner != std::this_thread::get_id())
        return wrongThread();
    return std::nullopt;
}

std::optional<StrovaError> StrovaDatabase::exec(const QString &sql)
{
    if (auto error = checkThread())
        return error;
    // Any of the statements may write (BEGIN IMMEDIATE starts a write).
    if (auto error = m_lease->guardWrites())
        return error;
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec runs each statement of the text in turn and stops at the first error;
    // statements that ran before it stay applied unless a surrounding transaction is rolled back.
    const int rc = sqlite3_exec(m_lease->connection->db, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return errorOf(m_lease->connection.get(), rc);
    return std::nullopt;
}

StrovaStatement StrovaDatabase::prepare(const QString &sql)
{
    if (auto error = checkThread())
        return StrovaStatement(m_lease, nullptr, QString(), error);
    int rc = SQLITE_OK;
    // takeStatement reuses an idle statement of the same text, or prepares a new one when that
    // text is already in use or not cached.
    sqlite3_stmt *stmt = m_lease->connection->takeStatement(sql, &rc);
    // The failed statement holds the error and no SQLite statement, so every later bind or step on
    // it answers Error.
    if (rc != SQLITE_OK)
        return StrovaStatement(m_lease, nullptr, QString(), errorOf(m_lease->connection.get(), rc));
    if (!stmt) // only white space or a comment
        return StrovaStatement(m_lease, nullptr, QString(), StrovaError{SQLITE_MISUSE, QStringLiteral("Empty statement")});
    return StrovaStatement(m_lease, stmt, sql, std::nullopt);
}

std::optional<StrovaError> StrovaDatabase::execute(const QString &sql, std::initializer_list<StrovaValue> values)
{
    StrovaStatement statement = prepare(sql);
    statement.bindAll(values);
    StrovaStatement::Step step = statement.step();
    // Rows are stepped through and dropped, so a statement that returns rows still runs to
    // completion.
    while (step == StrovaStatement::Row)
        step = statement.step();
    // Error also covers a failed prepare or bind, since the statement kept that earlier reason.
    if (step == StrovaStatement::Error)
        return statement.error();
    return std::nullopt;
}

std::optional<StrovaError> StrovaDatabase::insertOrUpdate(const QString &updateSql, const QString &insertSql,
                                                          std::initializer_list<StrovaValue> values)
{
    if (auto error = execute(updateSql, values))
        return error;
    // changes() reports the UPDATE that execute just ran on this connection. For example, if id 7
    // is absent, the UPDATE changes 0 rows and the INSERT adds it; if it is present, 1 row changes
    // and the INSERT is skipped.
    if (changes() > 0)
        return std::nullopt;
    return execute(insertSql, values);
}

qint64 StrovaDatabase::changes() const
{
    // A closed handle or a foreign thread reads as 0 rather than as an error.
    if (checkThread())
        return 0;
    return sqlite3_changes(m_lease->connection->db);
}

qint64 StrovaDatabase::lastInsertRowId() const
{
    if (checkThread())
        return 0;
    return sqlite3_last_insert_rowid(m_lease->connection->db);
}

std::optional<qint64> StrovaDatabase::userVersion()
{
    StrovaStatement statement = prepare(QStringLiteral("PRAGMA user_version"));
    // A failed prepare or step gives nothing, which stays distinct from the 0 that a new file
    // reports.
    if (statement.step() != StrovaStatement::Row)
        return std::nullopt;
    return statement.columnInt64(0);
}

void StrovaDatabase::rollback()
{
    // ROLLBACK runs only while a transaction is open (autocommit off). For example, a COMMIT that
    // failed with SQLITE_BUSY leaves the transaction open, so it is undone here. Its own result is
    // ignored, since writeTransaction returns the earlier error.
    if (!checkThread() && !sqlite3_get_autocommit(m_lease->connection->db))
        sqlite3_exec(m_lease->connection->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace tollis::calendarproviders
