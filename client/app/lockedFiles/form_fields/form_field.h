#pragma once

#include "form_validators.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One field of a form: what it is called and shows, how it is typed, its checks, its value and the
// message of its first failing check. Typing goes through edit(), which filters the text (digits
// only, words capitalised) and checks it at once; values set by the program are not checked until
// validate() runs.
class FormField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Fields are defined by their screen's controller")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(Keyboard keyboard READ keyboard CONSTANT)
    Q_PROPERTY(QStringList choices READ choices CONSTANT)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY valueChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum Kind { Text, Password, Choice };
    Q_ENUM(Kind)
    enum Keyboard { Plain, Number, Email };
    Q_ENUM(Keyboard)

    struct Definition
    {
        QString name;
        QString label;
        QString hint;
        Kind kind = Text;
        Keyboard keyboard = Plain;
        bool digitsOnly = false;
        bool capitalizeWords = false;
        QStringList choices; // for Choice
        QString value;       // initial value
        QList<FormValidators::Validator> validators;
    };

    explicit FormField(Definition definition, QObject *parent = nullptr);

    const QString &name() const { return m_definition.name; }
    const QString &label() const { return m_definition.label; }
    const QString &hint() const { return m_definition.hint; }
    Kind kind() const { return m_definition.kind; }
    Keyboard keyboard() const { return m_definition.keyboard; }
    const QStringList &choices() const { return m_definition.choices; }
    const QString &value() const { return m_value; }
    const QString &error() const { return m_error; }
    // Where the value stands among the choices; -1 when it is none of them.
    int choiceIndex() const { return int(m_definition.choices.indexOf(m_value)); }
    bool isValid() const;

    void setValue(const QString &value);
    // The user typed or chose `text`: filtered, stored and checked.
    Q_INVOKABLE void edit(const QString &text);
    // Checks the value and shows the first failing check's message; true when all pass.
    bool validate();

signals:
    void valueChanged();
    void errorChanged();

private:
    QString firstError() const;
    void setError(const QString &error);

    Definition m_definition;
    QString m_value;
    QString m_error;
};
