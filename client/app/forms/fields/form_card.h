#pragma once

#include "forms/fields/form_field.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A run of a form's fields drawn together under one heading (none for a form without headings).
// `first` is the form's index of its first field.
class FormCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are made by their form")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(int first READ first CONSTANT)
    Q_PROPERTY(QQmlListProperty<FormField> fields READ fieldsProperty CONSTANT)

public:
    FormCard(QString heading, int first, QObject *parent)
        : QObject(parent), m_heading(std::move(heading)), m_first(first)
    {}

    const QString &heading() const { return m_heading; }
    int first() const { return m_first; }
    void append(FormField *field) { m_fields.append(field); }
    QQmlListProperty<FormField> fieldsProperty() { return QQmlListProperty<FormField>(this, &m_fields); }

private:
    QString m_heading;
    int m_first;
    QList<FormField *> m_fields;
};
