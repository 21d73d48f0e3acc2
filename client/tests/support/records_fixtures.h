#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

// Complete JSON objects of every record, keys in the record's own order and timestamps in the
// form the records write back, so decoding and re-encoding one must give the same text.
// Tests change one key at a time with `edited` and `removed`.
namespace RecordFixtures {

QCborMap distanceCategory();
QCborMap medicine(const QString &valueType);
QCborMap businessInfo();
QCborMap accessLevel();
// A staff account; `withLogins` adds `loginToken` as the cabin of a prescriber carries it.
QCborMap staff(bool withLogins = false);
QCborMap prescriber(bool cabinWithLogins);
QCborMap doctor();
QCborMap patient();
// The prescription fields; `listRecord` adds the three keys only the prescription list has.
QCborMap prescription(bool listRecord);
QCborMap prescriptionWindow();
QCborMap adminNote();
QCborMap feedback();
QCborMap liveWaiting();
QCborMap memberMedia();
QCborMap printBatch();
QCborMap pdfBuffer(const QCborArray &bytes);

// `path` is a dotted key path such as "prescribedBy.cabinNumber.otp".
QCborMap edited(QCborMap object, const QString &path, const QCborValue &value);
QCborMap removed(QCborMap object, const QString &path);

// JSON text of a value, writing maps in their order and doubles with a fraction ("30.0").
QByteArray json(const QCborValue &value);
// JSON text of a list holding the objects.
QByteArray jsonList(std::initializer_list<QCborMap> objects);

} // namespace RecordFixtures
