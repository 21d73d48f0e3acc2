/*
 * Owns the form it is given by becoming its parent, and passes save and remove on as signals,
 * remove only while showDelete() allows it.
 */
#include "form_session.h"

#include "dynamicFiles/commonArea/form_list_controller.h"

FormSession::FormSession(const Setup &setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_pictureHost(setup.pictureHost)
{
    m_setup.form->setParent(this);
}

QString FormSession::formMode() const { return m_setup.editing ? QStringLiteral("EDIT") : QStringLiteral("NEW"); }

void FormSession::save() { emit saveRequested(); }

void FormSession::remove()
{
    if (showDelete())
        emit removeRequested();
}
