/*
 * Global PrintTo overloads that GoogleTest finds for these Qt types, so failures show text, UUIDs
 * and ISO dates.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <ostream>

// The quotes make an empty or blank string visible.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUuid &id, std::ostream *os)
{
    *os << id.toString(QUuid::WithoutBraces).toStdString();
}

// An invalid value prints a marker instead of an empty string.
inline void PrintTo(const QDateTime &moment, std::ostream *os)
{
    *os << (moment.isValid() ? moment.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid date-time)"));
}

inline void PrintTo(const QDate &date, std::ostream *os)
{
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}
