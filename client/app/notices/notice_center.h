#pragma once

#include "notices/toast_list_model.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

class QQmlEngine;
class QJSEngine;

// A question put to the user before an action. `style` chooses the look: Alert is a plain dialog
// with "Cancel" and the confirm button (red when `destructive`); Card is a card whose header and
// positive button are tinted by `cardKind`. Most questions are "Are you sure?", so that is the title
// unless one is given.
struct ConfirmRequest
{
    enum Style { Alert, Card };
    enum CardKind { Accept, Delete, Update, Confirmation };

    QString title = QStringLiteral("Are you sure?");
    QString message;
    QString confirmLabel;
    bool destructive = false;
    Style style = Alert;
    CardKind cardKind = Confirmation;
    // An informing dialog whose message is the news itself (a number to read out): large, centred.
    bool headlineMessage = false;
};

// Everything the client tells the user outside a screen's own content: toast notices, the banner at
// the top of the page, a short floating message, and dialogs that ask or inform. It only holds the
// state; NoticeHost (placed once in the window) draws it. One dialog is shown at a time; later ones
// wait their turn.
class NoticeCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ToastListModel *toasts READ toasts CONSTANT)

    Q_PROPERTY(BannerKind bannerKind READ bannerKind NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerButton READ bannerButton NOTIFY bannerChanged)

    Q_PROPERTY(QString floatingTitle READ floatingTitle NOTIFY floatingMessageChanged)
    Q_PROPERTY(QString floatingText READ floatingText NOTIFY floatingMessageChanged)

    Q_PROPERTY(DialogKind dialogKind READ dialogKind NOTIFY dialogChanged)
    Q_PROPERTY(int dialogSerial READ dialogSerial NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogMessage READ dialogMessage NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogConfirmLabel READ dialogConfirmLabel NOTIFY dialogChanged)
    Q_PROPERTY(bool dialogDestructive READ dialogDestructive NOTIFY dialogChanged)
    Q_PROPERTY(bool dialogHeadlineMessage READ dialogHeadlineMessage NOTIFY dialogChanged)
    Q_PROPERTY(QColor dialogAccent READ dialogAccent NOTIFY dialogChanged)
    Q_PROPERTY(QUrl dialogIcon READ dialogIcon NOTIFY dialogChanged)

public:
    enum BannerKind { NoBanner, MessageBanner, ConnectionBanner, NoNetworkBanner };
    Q_ENUM(BannerKind)
    enum DialogKind { NoDialog, AlertDialog, CardDialog, MessageDialog };
    Q_ENUM(DialogKind)

    static constexpr int hardDismissDelayMs = 500;
    static constexpr int connectionBannerMs = 2000;
    static constexpr int networkStatusMs = 3000;

    // Not default-constructible, so QML takes the application's instance through create().
    explicit NoticeCenter(QObject *parent);

    static NoticeCenter &instance();
    static NoticeCenter *create(QQmlEngine *, QJSEngine *);

    // Toast notice. `mapOrText` is a reply map (its "message" member is shown) or the text itself.
    Q_INVOKABLE void myMaterialBanner(const QVariant &mapOrText, const QString &msgType = QStringLiteral("success"));
    // Banner with "Dismiss" that stays until dismissed or replaced; it appears after a short delay.
    Q_INVOKABLE void myMaterialBannerHardDismiss(const QVariant &mapOrText);
    // "You are Connected to <kindWords>"; hides itself shortly after it appeared.
    Q_INVOKABLE void networkFoundBanner(const QString &kindWords);
    // A loaded reply the client cannot read: the user learns of it and the log says so.
    void reportUnreadable(const QString &error);
    // The member may not do what was asked.
    void showLimitedAccess();
    // "No Network Connectivity!" with "Retry", which runs `retry`; stays until replaced or hidden.
    void showNoNetworkBanner(std::function<void()> retry);
    Q_INVOKABLE void hideBanner();
    // The banner's button: "Retry" on the no-network banner, "Dismiss" on the others.
    Q_INVOKABLE void pressBannerButton();

    void showNetworkStatusMessage();
    // A message floating at the top for `ms` milliseconds, with an optional bold title above it.
    Q_INVOKABLE void showTimedMessage(const QString &text, int ms, const QString &title = {});

    // Asks first; `onConfirm` runs only on the confirm button. Any other way out is a cancel.
    void confirm(const ConfirmRequest &request, std::function<void()> onConfirm);
    // Informs; only its button closes it, and that runs `onOkay`.
    enum class MessageLook { Text, Headline };
    void showMessageDialog(const QString &title, const QString &message, const QString &buttonLabel,
                           std::function<void()> onOkay, MessageLook look = MessageLook::Text);
    // The answer to the dialog numbered `serial` (answers to a dialog no longer shown are ignored).
    Q_INVOKABLE void answerDialog(int serial, bool confirmed);

    // Hand a telephone number or a web address to the platform; a refusal becomes an error notice.
    Q_INVOKABLE void makePhoneCall(const QString &number);
    Q_INVOKABLE void launchInBrowser(const QString &url);

    static QString messageText(const QVariant &mapOrText);
    static QColor cardKindColor(ConfirmRequest::CardKind kind);
    static QUrl cardKindIcon(ConfirmRequest::CardKind kind);

    ToastListModel *toasts() { return &m_toasts; }
    BannerKind bannerKind() const { return m_bannerKind; }
    QString bannerText() const { return m_bannerText; }
    QString bannerButton() const;
    QString floatingTitle() const { return m_floatingTitle; }
    QString floatingText() const { return m_floatingText; }

    DialogKind dialogKind() const;
    int dialogSerial() const;
    QString dialogTitle() const;
    QString dialogMessage() const;
    QString dialogConfirmLabel() const;
    bool dialogDestructive() const;
    bool dialogHeadlineMessage() const;
    QColor dialogAccent() const;
    QUrl dialogIcon() const;

signals:
    void bannerChanged();
    void floatingMessageChanged();
    void dialogChanged();

private:
    struct PendingDialog
    {
        int serial;
        DialogKind kind;
        ConfirmRequest request;
        std::function<void()> action;
    };

    void setBanner(BannerKind kind, const QString &text);
    void queueDialog(DialogKind kind, ConfirmRequest request, std::function<void()> action);
    void openUrl(const QUrl &url, const QString &failure);

    ToastListModel m_toasts;
    BannerKind m_bannerKind = NoBanner;
    QString m_bannerText;
    std::function<void()> m_retry;
    QString m_pendingHardDismiss;
    QTimer m_hardDismissDelay;
    QTimer m_bannerAutoHide;
    QString m_floatingTitle;
    QString m_floatingText;
    QTimer m_floatingTimer;
    std::deque<PendingDialog> m_dialogs;
    int m_nextDialogSerial = 1;
};
