#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A screen's controller: holds the screen's observable values and its operations. MainBinding makes
// it from the screen table when a route shows its view, which gets it as its required `controller`,
// and drives its life: onInit right after construction, onReady once the event loop has run (the
// view is complete by then), onClose just before disposal. Timers and subscriptions belong to the
// controller (as children) and end with it.
class BaseController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}
    // The screen was chosen again while it is shown (a menu entry tapped twice): it shows its data
    // afresh. `reason` says who asked.
    virtual void refresh(const QString &reason) { Q_UNUSED(reason) }
};
