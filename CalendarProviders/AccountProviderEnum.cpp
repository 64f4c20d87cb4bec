/*
 * Maps each account kind to its stored raw value, display text, icon name and multi-account rule;
 * fromRawValue searches allCases() for the kind whose raw value matches.
 */
#include "AccountProviderEnum.h"

namespace tollis::calendarproviders {

std::optional<AccountProviderEnum> AccountProviderEnum::fromRawValue(const QString &rawValue)
{
    // The comparison is exact and case-sensitive, and a string that matches no kind gives nothing.
    for (const AccountProviderEnum kind : allCases()) {
        if (kind.rawValue() == rawValue)
            return kind;
    }
    return std::nullopt;
}

QList<AccountProviderEnum> AccountProviderEnum::allCases()
{
    return {eventKit};
}

QString AccountProviderEnum::rawValue() const
{
    switch (m_value) {
    case eventKit:
        return QStringLiteral("eventKit");
    }
    // Reached only for a value outside Value's cases.
    return {};
}

QString AccountProviderEnum::displayName() const
{
    switch (m_value) {
    case eventKit:
        return QStringLiteral("iOS calendar");
    }
    return {};
}

QString AccountProviderEnum::iconSystemName() const
{
    switch (m_value) {
    case eventKit:
        return QStringLiteral("icloud.fill");
    }
    return {};
}

bool AccountProviderEnum::allowsMultipleAccounts() const
{
    switch (m_value) {
    case eventKit:
        return false;
    }
    return false;
}

} // namespace tollis::calendarproviders
