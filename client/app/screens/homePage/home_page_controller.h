/*
 * Holds the text and the loading flag that the page's bindings read. showCamp() copies the text
 * from the session, both when the page is ready and on each businessInfoChanged.
 */
#pragma once

#include "navigation/base_controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The landing page: the camp's welcome note, as the camp's configuration last gave it.
class HomePageController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString tab1Title READ tab1Title CONSTANT)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 NOTIFY contentChanged)
    Q_PROPERTY(QString welcomeNote READ welcomeNote NOTIFY contentChanged)

public:
    explicit HomePageController(QObject *parent = nullptr);

    void onReady() override;

    static QString tab1Title() { return QStringLiteral("Welcome"); }
    bool isLoadingTab1() const { return m_loading; }
    QString welcomeNote() const { return m_welcomeNote; }

signals:
    void contentChanged();

private:
    void showCamp();

    // Turns false in onReady() even when no camp record has arrived and the note is still empty.
    bool m_loading = true;
    QString m_welcomeNote;
};
