#include "records/record_reader.h"

void detail::readAtPath(JsonCursor &in, QList<QLatin1StringView> path, const std::function<void(JsonCursor &)> &read)
{
    if (path.isEmpty()) {
        read(in);
        return;
    }
    const QLatin1StringView wanted = path.takeFirst();
    const QByteArrayView wantedBytes(wanted.data(), wanted.size());
    bool found = false;
    QByteArrayView key;
    in.beginObject();
    while (in.nextKey(key)) {
        if (found || key != wantedBytes) {
            in.skipValue();
            continue;
        }
        found = true;
        try {
            readAtPath(in, path, read);
        } catch (RecordError &error) {
            error.enterKey(wanted);
            throw;
        }
    }
    if (!found)
        throwKeyError(wanted, QStringLiteral("is missing"));
}

QString detail::failureText(const QString &what, const RecordError &error)
{
    return what + QLatin1StringView(": ") + describe(error);
}
