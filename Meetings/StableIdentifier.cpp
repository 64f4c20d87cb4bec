/*
 * Derives a UUID from a text's MD5 digest, so equal texts always give equal UUIDs, and prints a
 * UUID as upper-case text without braces.
 */
#include "StableIdentifier.h"

#include <QCryptographicHash>

namespace tollis::meetings {

QUuid StableIdentifier::uuid(const QString &from)
{
    const QByteArray digest = QCryptographicHash::hash(from.toUtf8(), QCryptographicHash::Md5);
    return QUuid::fromRfc4122(digest);
}

QString StableIdentifier::upperCaseText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tollis::meetings
