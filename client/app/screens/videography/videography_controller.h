#pragma once

#include "lists/list_page_controller.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class FormModel;
Q_MOC_INCLUDE("forms/fields/form_model.h")

// The patients whose prescription asks for filming. Pressing one asks whether he was filmed: "YES"
// proposes the next videography token of the running camp series and, once assigned, the server
// gives him its number; "NO" records that he was not filmed. Either way he leaves this list for his
// pharmacy window.
class VideographyController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The patient whose confirmation dialog is open; empty while none is.
    Q_PROPERTY(QVariantMap confirming READ confirming NOTIFY confirmingChanged)
    // The dialog's one question, "Videography Performed" (`videoConfirmation`: "YES" or "NO").
    Q_PROPERTY(FormModel *confirmation READ confirmation NOTIFY confirmingChanged)
    // A videography request is on its way.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit VideographyController(QObject *parent = nullptr);

    void onInit() override;

    QVariantMap confirming() const { return m_confirming; }
    FormModel *confirmation() const { return m_confirmation; }
    bool busy() const { return m_busy; }

    // A pressed row: opens its confirmation dialog with nothing chosen.
    Q_INVOKABLE void openConfirmation(const QVariantMap &patient);
    // "Cancel": closes the dialog, sending nothing.
    Q_INVOKABLE void cancelConfirmation();
    // "Confirm": nothing until an answer is chosen; ignored while a request is on its way.
    Q_INVOKABLE void confirmVideography();

    // A videography token as shown: left-padded with "0" to three digits (7 reads 007).
    static QString tokenText(qint64 number);

signals:
    void confirmingChanged();
    void busyChanged();

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    QString pageEndpoint(int tab) const override;

private:
    void recordNotFilmed(const QString &patientId);
    void proposeToken(const QString &patientId);
    void askForAssignment(const QString &patientId, qint64 proposal);
    void assignToken(const QString &patientId);
    // Sends the desk's answer; once the server has it, its reply is shown, the list reloads and
    // `answered` runs. A failure (told by the server client) changes nothing.
    void sendAnswer(const QCborMap &body, const std::function<void()> &answered);
    void setConfirming(const QVariantMap &patient);
    void setBusy(bool busy);

    QVariantMap m_confirming;
    QPointer<FormModel> m_confirmation;
    bool m_busy = false;
};
