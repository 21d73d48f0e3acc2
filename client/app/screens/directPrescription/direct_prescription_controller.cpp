#include "screens/directPrescription/direct_prescription_controller.h"

#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

DirectPrescriptionController::DirectPrescriptionController(QObject *parent)
    : PrescriptionDeskController(RoutePath::directPrescription, parent)
{}

void DirectPrescriptionController::open(const QVariantMap &patient, ListPageController *opener)
{
    AppNavigator::instance().toNamed(
        RoutePath::directPrescription,
        {{text("patientData"), patient}, {text("basePageController"), QVariant::fromValue<QObject *>(opener)}});
}

FormModel *DirectPrescriptionController::buildForm() { return new FormModel(prescriptionFields(), this); }

void DirectPrescriptionController::save()
{
    const std::optional<QCborMap> values = startSave();
    if (!values)
        return;
    // A patient without a recorded prescriber is sent as he is: the server refuses him and says
    // how to give him one, which the notice then shows.
    QCborMap body = *values;
    body.insert(text("prescribedBy"), ownPrescriber());
    body.insert(text("patientId"), patientId());
    body.insert(text("campSeries"), text("DIRECT"));
    BasicApiProvider::instance()
        .jsonApi(text("custom/saveDirectPrescription"), "POST", body, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            setBusy(false);
            if (!reply)
                return; // told by the server client; the form stays as filled
            close();
            NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
        });
}
