/*
 * Carries one opened form between its page and the screen that opened it. The page's Save and
 * Delete become signals for the screen to answer. show() hands the session itself to the
 * navigator, and closePage() later compares against it to recognise its own page.
 */
#include "forms/entry/form_session.h"

#include "forms/entry/form_list_controller.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "theme/project_constants.h"

FormSession::FormSession(const Setup &setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_pictureHost(setup.pictureHost)
{
    // Setup must carry a form; from here on it is deleted together with the session.
    m_setup.form->setParent(this);
}

QString FormSession::formMode() const { return m_setup.editing ? QStringLiteral("EDIT") : QStringLiteral("NEW"); }

QString FormSession::pageTitle() const
{
    return (m_setup.editing ? QStringLiteral("Edit ") : QStringLiteral("New ")) + m_setup.formTitle;
}

void FormSession::save() { emit saveRequested(); }

void FormSession::remove()
{
    if (showDelete())
        emit removeRequested();
}

void FormSession::show()
{
    AppNavigator::instance().toNamed(RoutePath::commonArea, {}, ProjectConstants::defaultTransitionMs,
                                     AppNavigator::FromBottom, this);
}

void FormSession::closePage()
{
    AppNavigator &navigator = AppNavigator::instance();
    if (navigator.currentRoute() == RoutePath::commonArea && navigator.session() == this)
        navigator.back();
}

void FormSession::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
