#include "screens/print/print_batches.h"

#include "lists/list_tab.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"

#include <QJsonObject>

namespace PrintBatches {

QVariantMap printArguments(const QString &batchId)
{
    return {{QStringLiteral("selectedType"), QStringLiteral("medicineSlip")}, {QStringLiteral("batchId"), batchId}};
}

void create(const QString &window, ListTab &queue)
{
    BasicApiProvider::instance()
        .jsonApi(QStringLiteral("custom/createPrintBatch"), "POST", {{QStringLiteral("window"), window}}, true)
        .then(&queue, [&queue](const Result<ApiReply> &reply) {
            if (!reply)
                return; // the server client has shown the refusal
            queue.refreshNow();
            const QJsonValue data = reply.value().body.toObject().value(QStringLiteral("data"));
            const QString batchId = data.isString() ? data.toString() : QString::number(data.toInteger());
            if (batchId.isEmpty()) {
                NoticeCenter::instance().myMaterialBanner(
                    QStringLiteral("The batch was made but its number did not arrive: open it from the side panel."),
                    QStringLiteral("error"));
                return;
            }
            AppNavigator::instance().toNamed(RoutePath::print, printArguments(batchId));
        });
}

} // namespace PrintBatches
