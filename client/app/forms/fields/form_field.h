#pragma once

#include "forms/fields/form_validators.h"

#include <QCborValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

class FormGroup;
Q_MOC_INCLUDE("forms/fields/form_group.h")

// One field of a form: what it is called and shows, how it is typed, its checks, its value and the
// message of its first failing check. Typing goes through edit(), which filters the text (digits
// only, words capitalised) and checks it at once; values set by the program are not checked until
// validate() runs. The value is kept as the text the input shows; jsonValue() gives it typed as it
// is saved (a number, a date or choice id as text, or the rows of a repeatable group).
class FormField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Fields are defined by their screen's controller")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString card READ card CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(Keyboard keyboard READ keyboard CONSTANT)
    Q_PROPERTY(QStringList choices READ choices CONSTANT)
    Q_PROPERTY(QVariantList searchChoices READ searchChoices NOTIFY searchChoicesChanged)
    Q_PROPERTY(int parts READ parts CONSTANT)
    Q_PROPERTY(int lines READ lines CONSTANT)
    Q_PROPERTY(QStringList choiceLabels READ choiceLabels CONSTANT)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    Q_PROPERTY(QUrl actionIcon READ actionIcon CONSTANT)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY valueChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(FormGroup *group READ group CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    // Date holds "yyyy-MM-dd"; Radio offers `choices` captioned by `choiceLabels`; TypeAhead offers
    // the suggestions its screen gives while the user types. SearchChoice picks one of
    // `searchChoices` in a picker with a search box and holds its id; SearchText does the same over
    // the plain texts of `choices` and holds the text. Group is a repeatable group of rows, each
    // row a form of `rowFields` that the user adds and removes. Switch and Check hold "true" or "false"
    // and are saved as a flag; Check draws as a check box.
    enum Kind { Text, Password, Choice, Date, Radio, TypeAhead, SearchChoice, SearchText, Group, Switch, Check };
    Q_ENUM(Kind)
    enum Keyboard { Plain, Number, Email };
    Q_ENUM(Keyboard)
    // How the value is saved: as the text it is, or as a number (null while empty).
    enum class Holds { Text, Number };

    struct Definition
    {
        QString name;
        QString label;
        QString hint;
        Kind kind = Text;
        Keyboard keyboard = Plain;
        bool digitsOnly = false;
        bool capitalizeWords = false;
        QStringList choices; // for Choice, Radio and SearchText
        QString value;       // initial value
        QList<FormValidators::Validator> validators;
        int parts = 1;              // the grid cell it sits in: 1 to 4 share a row on a wide window
        int lines = 1;              // a Text field above 1 is a box of notes showing that many lines
        QStringList choiceLabels;   // for Radio and Choice, one per choice
        QUrl actionIcon;            // a button at the field's end that emits actionTriggered
        QVariantList searchChoices; // for SearchChoice: maps {id, searchValue, mainValue, subText}
        Holds holds = Holds::Text;
        bool readOnly = false; // shown, not typed into
        // For Group: the fields of one row, the rows it starts with (values by field name), the
        // fewest rows it may be saved with, and the caption of its add button.
        std::vector<Definition> rowFields;
        QVariantList rows;
        int minRows = 0;
        QString addLabel;
        // The Switch or Check field of the same form that shows this one while it is on; empty: always shown.
        QString shownWhen;
        // The heading of a card that starts at this field; the fields after it sit in that card until
        // the next heading. Empty: the field stays in the card before it (a form without headings is
        // one plain card).
        QString card;
    };

    explicit FormField(Definition definition, QObject *parent = nullptr);

    const QString &name() const { return m_definition.name; }
    const QString &label() const { return m_definition.label; }
    const QString &hint() const { return m_definition.hint; }
    Kind kind() const { return m_definition.kind; }
    Keyboard keyboard() const { return m_definition.keyboard; }
    const QStringList &choices() const { return m_definition.choices; }
    const QVariantList &searchChoices() const { return m_definition.searchChoices; }
    // The catalogue behind the choices may arrive after the form is built.
    void setSearchChoices(const QVariantList &choices);
    // Whether `choice` is the SearchChoice the value names (its id is the value).
    bool isChosen(const QVariantMap &choice) const;
    // The SearchChoice whose id is the value; an empty map when there is none.
    QVariantMap chosenChoice() const;
    // What the field shows for its value: a SearchChoice's mainValue, otherwise the value itself.
    QString shownText() const;
    int parts() const { return m_definition.parts; }
    int lines() const { return m_definition.lines; }
    const QStringList &choiceLabels() const { return m_definition.choiceLabels; }
    bool readOnly() const { return m_definition.readOnly; }
    const QUrl &actionIcon() const { return m_definition.actionIcon; }
    const QStringList &suggestions() const { return m_suggestions; }
    Q_INVOKABLE void setSuggestions(const QStringList &suggestions);
    // A label that follows the value (a date of birth showing the age).
    void setLabel(const QString &label);
    const QString &value() const { return m_value; }
    const QString &error() const { return m_error; }
    // Where the value stands among the choices; -1 when it is none of them.
    int choiceIndex() const { return int(m_definition.choices.indexOf(m_value)); }
    bool isValid() const;
    // The value differs from the one the field started with (a group: its rows were added, removed
    // or changed).
    bool changed() const;
    // The rows of a Group field; nullptr for every other kind.
    FormGroup *group() const { return m_group; }
    // The caption of a group's add button.
    const QString &addLabel() const { return m_definition.addLabel; }
    // The value as it is saved.
    QCborValue jsonValue() const;
    // A field that is not shown is neither checked nor saved.
    const QString &shownWhen() const { return m_definition.shownWhen; }
    const QString &card() const { return m_definition.card; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    void setValue(const QString &value);
    // The user typed `text`: filtered, stored and checked.
    Q_INVOKABLE void edit(const QString &text);
    // The user picked one of the suggestions: stored and checked like typed text, the suggestions
    // close, and no textEdited follows (a pick asks for no new suggestions).
    Q_INVOKABLE void choose(const QString &suggestion);
    // Why `years` cannot be taken as a manual age (only 0 to 120 can); empty when it can.
    Q_INVOKABLE static QString manualAgeError(const QString &years);
    // A Date field set from an age in whole years: 1 January of the year that many years ago.
    // False (and nothing changes) for an age manualAgeError refuses.
    Q_INVOKABLE bool applyManualAge(const QString &years);
    // Checks the value (and a group's every row) and shows the first failing check's message; true
    // when all pass.
    bool validate();

signals:
    void valueChanged();
    // The value changed through typing (edit), not through a pick or a program.
    void textEdited();
    void errorChanged();
    void suggestionsChanged();
    void labelChanged();
    void searchChoicesChanged();
    void shownTextChanged();
    void shownChanged();
    // The button at the field's end was pressed.
    void actionTriggered();

private:
    // Filters, stores and checks a text the user gave.
    void store(const QString &text);
    QString firstError() const;
    void setError(const QString &error);

    Definition m_definition;
    QString m_value;
    QString m_error;
    QStringList m_suggestions;
    FormGroup *m_group = nullptr;
    bool m_shown = true;
};
