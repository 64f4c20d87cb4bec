#pragma once

#include "AccountProviderEnum.h"

#include <QByteArray>
#include <QSet>

namespace tollis::calendarproviders::detail {

// The content both enabled-kinds files share: a compact JSON array of raw
// values, e.g. ["eventKit"], in declaration order.
QByteArray encodeKinds(const QSet<AccountProviderEnum> &kinds);
// Anything but an array of strings reads as the empty set; strings that
// name no kind are dropped.
QSet<AccountProviderEnum> decodeKinds(const QByteArray &bytes);

} // namespace tollis::calendarproviders::detail
