#pragma once

#include "APIError.h"

#include <utility>
#include <variant>

namespace tollis::networking {

// Either the decoded value of a backend call or its APIError.
template<typename T>
class APIResult
{
public:
    APIResult(T value)
        : m_state(std::move(value))
    {
    }
    APIResult(APIError error)
        : m_state(std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
    [[nodiscard]] const T &value() const & { return std::get<T>(m_state); }
    [[nodiscard]] T &&value() && { return std::get<T>(std::move(m_state)); }
    [[nodiscard]] const APIError &error() const { return std::get<APIError>(m_state); }

private:
    std::variant<T, APIError> m_state;
};

// A call that succeeds with nothing (the two deletes).
template<>
class APIResult<void>
{
public:
    APIResult() = default;
    APIResult(APIError error)
        : m_error(std::move(error))
        , m_failed(true)
    {
    }

    [[nodiscard]] bool ok() const { return !m_failed; }
    [[nodiscard]] const APIError &error() const { return m_error; }

private:
    APIError m_error = APIError::unauthorized();
    bool m_failed = false;
};

} // namespace tollis::networking
