#pragma once

#include "AccountProviderEnum.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace tollis::calendarproviders::detail {

// The content both enabled-kinds files share: a compact JSON array of raw
// values, e.g. ["eventKit"], in declaration order.
QByteArray encodeKinds(const QSet<AccountProviderEnum> &kinds);
// Anything but an array of strings reads as the empty set; strings that
// name no kind are dropped.
QSet<AccountProviderEnum> decodeKinds(const QByteArray &bytes);

// Replaces the file at `path` with the encoded kinds, atomically; a failed
// write (a full disk, no path) is logged, leaves the old file and returns false.
bool writeKinds(const QString &path, const QSet<AccountProviderEnum> &kinds);

} // namespace tollis::calendarproviders::detail
