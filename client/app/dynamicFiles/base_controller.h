#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A screen's controller: holds the screen's observable values and its operations. MainBinding
// creates it and drives its life: onInit right after construction, onReady once the event loop
// has run (the view that looked it up is complete by then), onClose just before disposal.
// Timers and subscriptions belong to the controller (as children) and end with it.
class BaseController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controllers are looked up through MainBinding.find")

public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}
};
