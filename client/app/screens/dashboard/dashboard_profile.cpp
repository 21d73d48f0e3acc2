/*
 * Reads the member's details from the session's staff record at each call, so an absent member
 * gives empty values and no copy can go stale.
 */
#include "screens/dashboard/dashboard_profile.h"

#include "network/basic_api_provider.h"
#include "session/session.h"

DashboardProfile::DashboardProfile(const Session &session, QObject *parent) : QObject(parent), m_session(session)
{
    // One signal serves all the member's values, since they come from the same record.
    connect(&session, &Session::currentStaffChanged, this, &DashboardProfile::changed);
}

QString DashboardProfile::name() const
{
    const auto &staff = m_session.staff();
    return staff ? staff->staffName : QString();
}

QString DashboardProfile::contact() const
{
    const auto &staff = m_session.staff();
    // Pads on the left to two characters: "7" becomes "07", an empty contact "00", and longer ones
    // stay whole.
    return staff ? staff->staffContact.rightJustified(2, QLatin1Char('0')) : QString();
}

QString DashboardProfile::accessName() const
{
    const auto &staff = m_session.staff();
    return staff ? staff->accessLevel.accessName : QString();
}

QUrl DashboardProfile::picture() const
{
    const auto &staff = m_session.staff();
    if (!staff || staff->profileImage.isEmpty())
        return {};
    return BasicApiProvider::instance().mediaUrl(QStringLiteral("profilePicture"), staff->profileImage);
}

QString DashboardProfile::versionText() { return QStringLiteral("v") + QLatin1String(CURAVEL_VERSION); }
