#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// The outcome of an operation that can fail: either a value or a text saying what went wrong, written
// for the person who reads it. Failures travel as values so that no exception crosses the UI.
template <typename T>
class Result
{
public:
    static Result ok(T value) { return Result(std::move(value), {}); }
    static Result fail(QString error) { return Result(std::nullopt, std::move(error)); }

    bool isOk() const { return m_value.has_value(); }
    explicit operator bool() const { return isOk(); }

    // Only for a result that holds a value.
    const T &value() const &
    {
        Q_ASSERT(m_value);
        return *m_value;
    }
    T value() &&
    {
        Q_ASSERT(m_value);
        return std::move(*m_value);
    }
    const QString &error() const { return m_error; }

    // Carries this failure over to a result of another type.
    template <typename U>
    Result<U> failAs() const
    {
        return Result<U>::fail(m_error);
    }

private:
    Result(std::optional<T> value, QString error) : m_value(std::move(value)), m_error(std::move(error)) {}

    std::optional<T> m_value;
    QString m_error;
};

// For operations that only succeed or fail.
template <>
class Result<void>
{
public:
    static Result ok() { return Result(true, {}); }
    static Result fail(QString error) { return Result(false, std::move(error)); }

    bool isOk() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    Result(bool ok, QString error) : m_ok(ok), m_error(std::move(error)) {}

    bool m_ok;
    QString m_error;
};
