#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace tollis::calendarproviders {

// The kinds of calendar account. The raw value is the form a kind is
// stored in and mirrored to the enabled-kinds files.
class AccountProviderEnum
{
public:
    enum Value {
        eventKit, // the calendars of the system calendar (the calendar folder)
    };

    constexpr AccountProviderEnum(Value value) // NOLINT(google-explicit-constructor): reads like the enum
        : m_value(value)
    {
    }

    // The kind whose raw value equals `rawValue` exactly, else nothing.
    [[nodiscard]] static std::optional<AccountProviderEnum> fromRawValue(const QString &rawValue);
    // All kinds in declaration order.
    [[nodiscard]] static QList<AccountProviderEnum> allCases();

    [[nodiscard]] constexpr Value value() const { return m_value; }
    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString iconSystemName() const;
    [[nodiscard]] bool allowsMultipleAccounts() const;

    friend constexpr bool operator==(AccountProviderEnum a, AccountProviderEnum b) { return a.m_value == b.m_value; }
    friend constexpr bool operator<(AccountProviderEnum a, AccountProviderEnum b) { return a.m_value < b.m_value; }
    friend size_t qHash(AccountProviderEnum kind, size_t seed = 0) noexcept
    {
        return ::qHash(static_cast<int>(kind.m_value), seed);
    }

private:
    Value m_value;
};

} // namespace tollis::calendarproviders

template<>
struct std::hash<tollis::calendarproviders::AccountProviderEnum>
{
    size_t operator()(tollis::calendarproviders::AccountProviderEnum kind) const noexcept
    {
        return std::hash<int>()(static_cast<int>(kind.value()));
    }
};
