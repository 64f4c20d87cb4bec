#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

namespace tollis::calendarproviders {

// An error of the encrypted store: SQLite's result code (primary or
// extended) and its readable description, as in "database is locked".
struct StrovaError
{
    int code = 0;
    QString description;
};

// Text that is not valid UTF-16 (an unpaired surrogate) could only be
// stored changed, as U+FFFD, so every store refuses it: the error to give,
// or nothing when `text` can be stored as it is.
[[nodiscard]] std::optional<StrovaError> unstorableText(QStringView text);

// A value bound to a statement parameter. std::monostate binds NULL.
using StrovaValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

namespace detail {
struct StrovaLease;
struct StrovaAccess;
}

// One prepared statement of an opened store. Move-only; finalised when
// dropped. Parameters are numbered from 1 (?1, ?2, …), columns from 0.
//
// Errors are sticky: the first failing prepare, bind or step is kept in
// error(), and every later step() answers Error, so a caller may bind
// everything and check once. Text that is not valid UTF-16 (an unpaired
// surrogate) is refused at bind time, since it could only be stored
// changed:
//
//     StrovaStatement s = db.prepare("SELECT name FROM Project WHERE id = ?1");
//     s.bind(1, id);
//     while (s.step() == StrovaStatement::Row)
//         names << s.columnText(0);
//     if (s.failed())
//         return ResultEntity::databaseFailure(s.error().description);
class StrovaStatement
{
public:
    enum Step { Row, Done, Error };
    enum Type { Integer, Float, Text, Blob, Null };

    StrovaStatement(StrovaStatement &&other) noexcept;
    StrovaStatement &operator=(StrovaStatement &&other) noexcept;
    StrovaStatement(const StrovaStatement &) = delete;
    StrovaStatement &operator=(const StrovaStatement &) = delete;
    ~StrovaStatement();

    StrovaStatement &bind(int index, const StrovaValue &value);
    StrovaStatement &bindText(int index, const QString &value);
    StrovaStatement &bindInt64(int index, qint64 value);
    StrovaStatement &bindDouble(int index, double value);
    StrovaStatement &bindBlob(int index, const QByteArray &value);
    StrovaStatement &bindNull(int index);
    // Binds NULL when the value is absent.
    StrovaStatement &bindOptionalText(int index, const std::optional<QString> &value);
    // Binds each value to ?1, ?2, … in order.
    StrovaStatement &bindAll(std::initializer_list<StrovaValue> values);

    // Runs the statement to its next row.
    Step step();
    // Makes the statement ready to run again, keeping its bindings.
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] bool columnIsNull(int column) const;
    [[nodiscard]] QString columnText(int column) const;
    [[nodiscard]] std::optional<QString> columnOptionalText(int column) const;
    [[nodiscard]] qint64 columnInt64(int column) const;
    [[nodiscard]] double columnDouble(int column) const;
    [[nodiscard]] QByteArray columnBlob(int column) const;
    // The blob's bytes in place: valid until the next step or reset.
    [[nodiscard]] QByteArrayView columnBlobView(int column) const;
    // The stored value's own type (Null also for a closed statement).
    [[nodiscard]] Type columnType(int column) const;

    [[nodiscard]] bool failed() const { return m_error.has_value(); }
    [[nodiscard]] StrovaError error() const { return m_error.value_or(StrovaError{}); }

private:
    friend class StrovaDatabase;
    StrovaStatement(std::shared_ptr<detail::StrovaLease> lease, void *statement, QString sql, std::optional<StrovaError> error);
    bool usable();
    void fail(int code);
    void release();

    std::shared_ptr<detail::StrovaLease> m_lease;
    void *m_statement = nullptr;
    QString m_sql; // the text it was prepared from, its key in the connection's cache
    std::optional<StrovaError> m_error;
};

// The handle of one opened encrypted store, as StrovaDatabaseOpener::open()
// hands it out inside a ResultEntity (`dataAs<StrovaDatabase>()`).
//
// - It stands for the store's one kept connection, leased to the thread
//   that opened it until the last copy of the handle and every statement
//   made from it are dropped; meanwhile other threads' opens of the store
//   wait (up to the busy time-out). Keep it for one store operation and
//   let it go.
// - Every call from another thread fails with SQLITE_MISUSE and does
//   nothing.
// - Every statement takes its values through bound parameters; SQL text is
//   only ever built from the store's own constant table and column names.
//
// Typical store operation:
//
//     auto error = db.writeTransaction([&](StrovaDatabase &tx) {
//         return tx.insertOrUpdate(
//             "UPDATE Project SET name = ?2 WHERE id = ?1",
//             "INSERT INTO Project (id, name) VALUES (?1, ?2)",
//             {id, name});
//     });
//     if (error) return ResultEntity::databaseFailure(error->description);
//
// Insert-or-update runs the UPDATE and, only when it changed no row, the
// INSERT; rows therefore keep their first insertion order, and "all rows"
// read with ORDER BY rowid come back in that order.
class StrovaDatabase
{
public:
    StrovaDatabase() = default; // an empty handle; every call fails

    [[nodiscard]] bool isOpen() const;
    // The store file this handle works on.
    [[nodiscard]] QString filePath() const;

    // Runs one or more statements without parameters (schema, pragmas).
    std::optional<StrovaError> exec(const QString &sql);
    // Runs one statement with parameters bound to ?1, ?2, …, ignoring rows.
    std::optional<StrovaError> execute(const QString &sql, std::initializer_list<StrovaValue> values = {});
    // Prepares one statement. A failed prepare gives a statement whose
    // step() answers Error with the reason in error().
    [[nodiscard]] StrovaStatement prepare(const QString &sql);

    // UPDATE with `values`, then INSERT with the same values when the
    // UPDATE changed no row. Both statements take the same ?1…?N.
    std::optional<StrovaError> insertOrUpdate(const QString &updateSql, const QString &insertSql,
                                              std::initializer_list<StrovaValue> values);

    // Runs `body` inside BEGIN IMMEDIATE … COMMIT. When the body returns an
    // error, or the commit fails, everything is rolled back and that error
    // is returned. Write transactions on one store are serialised by
    // SQLite's lock (waiting up to the busy time-out).
    template<typename Body>
    std::optional<StrovaError> writeTransaction(Body &&body)
    {
        if (auto error = exec(QStringLiteral("BEGIN IMMEDIATE")))
            return error;
        std::optional<StrovaError> error = body(*this);
        if (!error)
            error = exec(QStringLiteral("COMMIT"));
        if (error)
            rollback();
        return error;
    }

    // Rows changed by the latest INSERT, UPDATE or DELETE on this handle.
    [[nodiscard]] qint64 changes() const;
    [[nodiscard]] qint64 lastInsertRowId() const;

    // PRAGMA user_version, the store's schema version.
    [[nodiscard]] std::optional<qint64> userVersion();

private:
    friend struct detail::StrovaAccess;
    friend class StrovaStatement;
    explicit StrovaDatabase(std::shared_ptr<detail::StrovaLease> lease);
    [[nodiscard]] std::optional<StrovaError> checkThread() const;
    void rollback();

    std::shared_ptr<detail::StrovaLease> m_lease;
};

} // namespace tollis::calendarproviders
