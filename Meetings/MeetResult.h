#pragma once

#include <any>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

namespace tollis::meetings {

// The failure of a meeting operation: the error value of whichever part
// failed (MeetValidationError, CompositeMeetRepositoryError,
// RemoteEventRepositoryError, the calendar folder's own error, ...), kept
// unchanged so that callers can tell them apart with `as<E>()`.
class MeetError
{
public:
    template<typename E>
        requires(!std::is_same_v<std::decay_t<E>, MeetError>)
    MeetError(E &&error) // NOLINT: any error value converts
        : m_error(std::forward<E>(error))
    {
    }

    // The error as `E`, or nothing when it is of another type.
    template<typename E>
    [[nodiscard]] const E *as() const
    {
        return std::any_cast<E>(&m_error);
    }

    template<typename E>
    [[nodiscard]] bool is() const
    {
        return as<E>() != nullptr;
    }

    [[nodiscard]] const std::type_info &type() const { return m_error.type(); }

private:
    std::any m_error;
};

// Either the value of a meeting operation or its MeetError.
template<typename T>
class MeetResult
{
public:
    MeetResult(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    MeetResult(MeetError error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return m_state.index() == 0; }
    [[nodiscard]] const T &value() const & { return std::get<0>(m_state); }
    [[nodiscard]] T &&value() && { return std::get<0>(std::move(m_state)); }
    [[nodiscard]] const MeetError &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, MeetError> m_state;
};

template<>
class MeetResult<void>
{
public:
    MeetResult() = default;
    MeetResult(MeetError error)
        : m_error(std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return !m_error.has_value(); }
    [[nodiscard]] const MeetError &error() const { return *m_error; }

private:
    std::optional<MeetError> m_error;
};

} // namespace tollis::meetings
