#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class FormModel;

// Leaving the page on top by its back control or Escape. Input typed into a form that closing would
// lose is confirmed first; a page that keeps its input elsewhere passes no form.
class PageClose : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PageClose(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static void request(FormModel *form);
};
