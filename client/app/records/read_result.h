#pragma once

#include <QLatin1StringView>
#include <QString>

#include <exception>
#include <utility>
#include <variant>

// Raised while decoding a reply and caught at the reader boundary, so one bad key abandons the
// whole reply. The message grows a key path ("prescribedBy.cabinNumber.staffName") as the error
// travels out of nested records.
class RecordError : public std::exception
{
public:
    enum class Kind { Json, Value };

    RecordError(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}

    // Adds the key (or "[index]") under which the failing value sat.
    void enterKey(QLatin1StringView key);
    void enterIndex(qsizetype index);
    const char *what() const noexcept override { return "record decoding failed"; }

private:
    Kind m_kind;
    QString m_path;
    QString m_message;
    friend QString describe(const RecordError &error);
};

// "patient.status must be an integer, got a number (1.5)", or the JSON syntax message as it is.
QString describe(const RecordError &error);

// What a reader hands back: the decoded value, or a sentence saying what was wrong.
template <class T>
class ReadResult
{
public:
    ReadResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    static ReadResult failure(QString error) { return ReadResult(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return m_state.index() == 0; }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    // The sentence saying what was wrong; empty when the read succeeded.
    QString error() const { return ok() ? QString() : std::get<1>(m_state); }

private:
    template <std::size_t I, class V>
    ReadResult(std::in_place_index_t<I> index, V &&v) : m_state(index, std::forward<V>(v))
    {}
    std::variant<T, QString> m_state;
};
