#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborValue>
#include <QString>

// A strict, forward-only reader of JSON text (RFC 8259) that keeps what Qt's JSON parser throws
// away: whether a number was written as an integer. "30" and "30.0" are different here, which the
// record readers need to refuse a fraction where an integer is required. Values are read in place,
// one at a time, so records decode straight from the text without an intermediate document.
// Malformed JSON and values of the wrong kind raise RecordError.
class JsonCursor
{
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    explicit JsonCursor(QByteArrayView text) : m_text(text) {}

    // The kind of the next value (whitespace skipped); nothing is consumed.
    Kind peek();
    // Consumes a null and says so; leaves anything else in place.
    bool takeNull();

    bool readBool();
    qint64 readInteger();
    QString readString();
    // The next string's UTF-8 bytes with escapes resolved; valid until the next read.
    QByteArrayView readStringBytes();
    // Any JSON value, kept as written: integers stay integers, other numbers become doubles,
    // object members keep their order.
    QCborValue readAny();
    void skipValue();

    void beginObject();
    // Moves to the next member of the object being read: true with its key (valid until the next
    // read), or false when the object has ended.
    bool nextKey(QByteArrayView &key);
    void beginArray();
    bool nextElement();
    // Only whitespace may follow the value just read.
    void finish();

    // Raises a "must be <expected>, got <what is there>" error for the next value.
    [[noreturn]] void wrongKind(const char *expected);

private:
    struct Number
    {
        QByteArrayView text;
        bool integral;
    };

    void skipSpace();
    // Text of the string just read, refusing bytes that are not UTF-8.
    QString textOf(QByteArrayView bytes);
    char current() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void expect(char c, const char *what);
    void expectWord(QByteArrayView word);
    Number scanNumber();
    void unescapeInto(qsizetype from);
    void appendUtf8(char32_t codePoint);
    unsigned readHex4();
    QCborValue readAnyAt(int depth);
    void skipValueAt(int depth);
    [[noreturn]] void syntaxError(const QString &what) const;

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    bool m_afterOpen = false; // just past '{' or '[': no comma may come before the next member
    bool m_lastStringAscii = true;
    QByteArray m_scratch; // unescaped string bytes
};
