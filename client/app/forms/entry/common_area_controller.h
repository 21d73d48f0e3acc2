#pragma once

#include "forms/entry/form_session.h"
#include "navigation/base_controller.h"

#include <QtQml/qqmlregistration.h>

// The entry form page's controller: the page shows the form session it is given, and this asks
// before a Delete and leaves a page opened without a form.
class CommonAreaController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit CommonAreaController(QObject *parent = nullptr);

    // A page opened without a form has nothing to show: it closes once it is up, or, with nothing
    // under it, gives way to the start page.
    Q_INVOKABLE void leaveEmpty();
    // The Delete button: asks first, then asks `session` to delete.
    Q_INVOKABLE void requestDelete(FormSession *session);
};
