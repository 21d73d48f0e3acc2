/*
 * Turns three facts Qt reports about the computer into a CBOR map. Gathering them and wording them
 * are separate steps, so the wording depends only on its arguments.
 */
#include "theme/my_device_info.h"

#include <QSysInfo>
#include <QThread>

QCborMap MyDeviceInfo::initPlatformState()
{
    // A function-local static is filled on the first call, so a host name changed later is not
    // seen.
    static const QCborMap state =
        describe(QThread::idealThreadCount(), QSysInfo::machineHostName(), QSysInfo::kernelType());
    return state;
}

QCborMap MyDeviceInfo::describe(int processorCount, const QString &hostName, const QString &kernelType)
{
    // One missing value discards the other two as well.
    if (processorCount < 1 || hostName.isEmpty() || kernelType.isEmpty())
        return {{QStringLiteral("Error:"), QStringLiteral("Failed to get platform version.")}};
    QString platform = kernelType;
    // Other kernels keep Qt's own name, so "freebsd" stays "freebsd".
    if (kernelType == QLatin1String("winnt"))
        platform = QStringLiteral("Windows");
    else if (kernelType == QLatin1String("linux"))
        platform = QStringLiteral("Linux");
    else if (kernelType == QLatin1String("darwin"))
        platform = QStringLiteral("macOS");
    return {
        {QStringLiteral("deviceId"), processorCount},
        {QStringLiteral("deviceName"), hostName},
        {QStringLiteral("deviceOsVersion"), processorCount},
        {QStringLiteral("devicePlatform"), platform},
    };
}
