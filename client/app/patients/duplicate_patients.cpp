/*
 * Asks the server for patients that resemble the one in a form and words its answer as warning
 * text. ask sends the request, and warning takes the finished reply, so the caller decides when to
 * wait and what to show.
 */
#include "patients/duplicate_patients.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

QString line(const QJsonObject &patient)
{
    const QString number = patient.value(text("allocatedNoDisplay")).toString();
    // All values are filled in by one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    return text("Possible Duplicate: %1 %2 %3 | Regn # %4 | %5")
        .arg(patient.value(text("patientName")).toString(), patient.value(text("favourOf")).toString(),
             patient.value(text("favourName")).toString(), number.isEmpty() ? text("-") : number,
             patient.value(text("district")).toString());
}

} // namespace

QFuture<Result<ApiReply>> DuplicatePatients::ask(const QCborMap &values, const QString &editingId)
{
    QCborMap question;
    // A value missing from the form is sent as an empty string, so the three keys are present in
    // each question.
    for (const char *key : {"patientName", "favourName", "contactNo"})
        question.insert(text(key), values.value(text(key)).toString());
    if (!editingId.isEmpty())
        question.insert(text("patientId"), editingId);
    return BasicApiProvider::instance().jsonApi(text("custom/findDuplicatePatients"), "POST", question, true);
}

Result<QString> DuplicatePatients::warning(const Result<ApiReply> &answer)
{
    if (!answer)
        return answer.failAs<QString>();
    // No patients means no lines, and joining none gives the empty string.
    QStringList lines;
    for (const QJsonValue &patient : answer.value().body.toObject().value(text("data")).toArray())
        lines << line(patient.toObject());
    return Result<QString>::ok(lines.join(u'\n'));
}
