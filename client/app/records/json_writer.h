#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QLatin1StringView>
#include <QString>

// Writes compact JSON text in exactly the order it is told, which QJsonObject cannot do (it sorts
// its keys). Record encoders use it so a record's keys come out in the record's own order.
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Record keys are plain ASCII names and are written as they are.
    void key(QLatin1StringView name);

    void null();
    void boolean(bool value);
    void integer(qint64 value);
    void text(const QString &value);
    // A value kept from a reply, written back as it came: integers stay integers and numbers
    // that had a fraction keep one ("30.0" stays a fraction, not "30").
    void any(const QCborValue &value);

    QByteArray take() { return std::move(m_out); }

    // The compact JSON text of one value, maps with their keys in their own order.
    static QByteArray textOf(const QCborValue &value);

private:
    void separate();
    void quoted(QStringView value);

    QByteArray m_out;
    bool m_needComma = false;
};
