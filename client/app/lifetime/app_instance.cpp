#include "lifetime/app_instance.h"

#include <QList>

namespace AppInstances {
namespace {

QList<QPointer<QObject>> &adopted()
{
    static QList<QPointer<QObject>> instances;
    return instances;
}

// Runs first in the application's destructor, before its children would be deleted.
void destroyAll()
{
    QList<QPointer<QObject>> &instances = adopted();
    while (!instances.isEmpty())
        delete instances.takeLast().data();
}

} // namespace

void adopt(QObject *instance)
{
    if (adopted().isEmpty())
        qAddPostRoutine(destroyAll);
    adopted().append(instance);
}

} // namespace AppInstances
