#pragma once

#include "lists/choice_filter.h"
#include "lists/list_page_controller.h"

#include <QColor>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The scores patients ("PAT") and doctors ("DOC") gave their visits, one type at a time, newest
// first, searched by camp series. Scores are given from the old-patient search, never here.
class FeedbacksController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString chosenType READ chosenType NOTIFY chosenTypeChanged)
    Q_PROPERTY(QStringList feedbackTypes READ feedbackTypes CONSTANT)
    Q_PROPERTY(int chosenTypeIndex READ chosenTypeIndex NOTIFY chosenTypeChanged)

public:
    explicit FeedbacksController(QObject *parent = nullptr);

    void onInit() override;
    // Opens on the doctors' scores.
    void onReady() override;

    QString chosenType() const { return m_chosenType.chosen(); }
    static QStringList feedbackTypes();
    int chosenTypeIndex() const { return int(feedbackTypes().indexOf(m_chosenType.chosen())); }
    // Lists the scores of `feedbackType` only ("" for every type), from the first page.
    Q_INVOKABLE void filterHelper(const QString &feedbackType);

    // The background of a score: 1 to 3 red, 4 to 7 blue, 8 yellow, 9 and 10 green, else red.
    Q_INVOKABLE static QColor scoreColour(int score);

signals:
    void chosenTypeChanged();

protected:
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;

private:
    ChoiceFilter m_chosenType{QStringLiteral("feedbackType")};
};
