#pragma once

#include "forms/fields/form_card.h"
#include "forms/fields/form_field.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

// A page's form: its fields in display order, built from a list the screen puts together at run
// time. validate() checks every field and asks the view to bring the first invalid one into sight
// (inside a repeatable group: the first invalid field of its first invalid row); values() gives
// the fields' values by name, typed as a request body carries them.
class FormModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Forms are built by their screen's controller")
    Q_PROPERTY(QQmlListProperty<FormField> fields READ fieldsProperty CONSTANT)
    // The fields again, in the runs drawn under one heading (FormField's `card`).
    Q_PROPERTY(QQmlListProperty<FormCard> cards READ cardsProperty CONSTANT)

public:
    explicit FormModel(const QList<FormField::Definition> &definitions, QObject *parent = nullptr);

    const QList<FormField *> &fields() const { return m_fields; }
    QQmlListProperty<FormField> fieldsProperty();
    QQmlListProperty<FormCard> cardsProperty();
    // The field called `name`, or nullptr.
    Q_INVOKABLE FormField *field(const QString &name) const;

    // Checks every field; true when all pass, else focusRequested(first invalid index) is emitted.
    Q_INVOKABLE bool validate();
    // Checks every field and shows their messages, without moving the focus.
    bool validateQuietly();
    bool isValid() const;
    // Whether a field no longer holds what it started with: closing the form would lose input.
    Q_INVOKABLE bool holdsInput() const;
    QCborMap values() const;

signals:
    // The view moves the keyboard focus to the field at `index` and scrolls it into sight.
    void focusRequested(int index);

private:
    QList<FormField *> m_fields;
    QList<FormCard *> m_cards;
};
