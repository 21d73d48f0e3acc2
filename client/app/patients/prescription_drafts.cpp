/*
 * Keeps one JSON object per patient id in a file beside the login store, so a second keep() for a
 * patient replaces the first. A failed write is logged and not reported to the caller.
 */
#include "patients/prescription_drafts.h"

#include "storage/common_utils.h"
#include "storage/local_store.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace PrescriptionDrafts {
namespace {

LocalStore &store()
{
    // Opened once, in the folder of the login store (the test runs use their own folder).
    static const std::unique_ptr<LocalStore> drafts = std::make_unique<LocalStore>(
        QFileInfo(CommonUtils::loginStore().filePath()).dir().filePath(QStringLiteral("prescriptionDrafts.json")));
    return *drafts;
}

void report(const Result<void> &written)
{
    if (!written)
        qWarning("The prescription draft was not written: %s", qPrintable(written.error()));
}

} // namespace

QJsonObject draftOf(const QString &patientId) { return store().value(patientId).toObject(); }

void keep(const QString &patientId, const QJsonObject &draft) { report(store().setValue(patientId, draft)); }

void drop(const QString &patientId)
{
    // Writes only when a draft is there. The null put in its place is no object, so draftOf()
    // gives an empty one afterwards.
    if (store().value(patientId).isObject())
        report(store().setValue(patientId, QJsonValue()));
}

} // namespace PrescriptionDrafts
