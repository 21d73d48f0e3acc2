#pragma once

#include <QCborMap>
#include <QString>

// The description of this computer that the login request carries: "deviceId" and "deviceOsVersion"
// (both the processor count; neither identifies the machine), "deviceName" (the host name) and
// "devicePlatform" (the operating system actually running). When the system cannot tell, the map is
// {"Error:": "Failed to get platform version."} and the login goes on with it.
class MyDeviceInfo
{
public:
    // Read once per run and reused.
    static QCborMap initPlatformState();

    static QCborMap describe(int processorCount, const QString &hostName, const QString &kernelType);
};
