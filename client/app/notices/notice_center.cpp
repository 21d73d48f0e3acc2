/*
 * Turns requests to tell or ask the user something into state that the view reads through
 * properties, with one change signal each for the banner, the floating message and the dialogs.
 * Toasts go to m_toasts, which looks after their lifetime. The banner is a single slot that
 * setBanner overwrites, while dialogs queue in m_dialogs, whose front entry is the one shown until
 * answerDialog removes it. Single-shot timers bring up the delayed banner, hide the connection
 * banner and clear the floating message. Telephone numbers and web addresses are checked before
 * the platform gets them, and a refusal becomes an error toast.
 */
#include "notices/notice_center.h"

#include "lifetime/app_instance.h"
#include "notices/user_delays.h"

#include <QDebug>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

NoticeCenter::NoticeCenter(QObject *parent) : QObject(parent)
{
    m_hardDismissDelay.setSingleShot(true);
    // The text is read when the timer fires, not when it starts, so of two calls within the delay
    // only the later one is shown.
    connect(&m_hardDismissDelay, &QTimer::timeout, this, [this] { setBanner(MessageBanner, m_pendingHardDismiss); });

    m_bannerAutoHide.setSingleShot(true);
    connect(&m_bannerAutoHide, &QTimer::timeout, this, &NoticeCenter::hideBanner);

    m_floatingTimer.setSingleShot(true);
    connect(&m_floatingTimer, &QTimer::timeout, this, [this] {
        m_floatingTitle.clear();
        m_floatingText.clear();
        emit floatingMessageChanged();
    });
}

NoticeCenter &NoticeCenter::instance() { return appInstance<NoticeCenter>(); }

NoticeCenter *NoticeCenter::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<NoticeCenter>(); }

// Unwraps in steps: JSON types become plain variants, a map gives up its "message", and what is
// left is turned into text. A map whose "message" is {"a": 1} yields {"a":1}; a map without
// "message" yields an empty string.
QString NoticeCenter::messageText(const QVariant &mapOrText)
{
    QVariant message = mapOrText;
    // The type tests are exact, so JSON values are converted first; otherwise the map test below
    // would miss them.
    if (mapOrText.metaType() == QMetaType::fromType<QJsonValue>())
        message = mapOrText.toJsonValue().toVariant();
    else if (mapOrText.metaType() == QMetaType::fromType<QJsonObject>())
        message = mapOrText.toJsonObject().toVariantMap();
    if (message.metaType() == QMetaType::fromType<QVariantMap>())
        message = message.toMap().value(QStringLiteral("message"));
    // A structured message is shown as compact JSON rather than lost.
    if (message.metaType() == QMetaType::fromType<QVariantMap>())
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(message.toMap())).toJson(QJsonDocument::Compact));
    if (message.metaType() == QMetaType::fromType<QVariantList>())
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(message.toList())).toJson(QJsonDocument::Compact));
    return message.toString();
}

void NoticeCenter::myMaterialBanner(const QVariant &mapOrText, const QString &msgType)
{
    m_toasts.add(msgType, messageText(mapOrText));
}

void NoticeCenter::myMaterialBannerHardDismiss(const QVariant &mapOrText)
{
    m_pendingHardDismiss = messageText(mapOrText);
    m_hardDismissDelay.start(UserDelays::ms(hardDismissDelayMs));
}

void NoticeCenter::networkFoundBanner(const QString &kindWords)
{
    setBanner(ConnectionBanner, QStringLiteral("You are Connected to ") + kindWords);
    // Must follow setBanner, which stops this timer; started earlier, the countdown would be
    // cancelled and the banner would stay.
    m_bannerAutoHide.start(UserDelays::ms(connectionBannerMs));
}

void NoticeCenter::reportUnreadable(const QString &error)
{
    // noquote keeps quotation marks inside the error from being escaped in the log.
    qWarning().noquote() << "Session load stopped:" << error;
    myMaterialBanner(QStringLiteral("The server's reply could not be read: ") + error, QStringLiteral("error"));
}

void NoticeCenter::showLimitedAccess()
{
    myMaterialBanner(QStringLiteral("Limited Access!"), QStringLiteral("warning"));
}

void NoticeCenter::showNoNetworkBanner(std::function<void()> retry)
{
    // Stored even when the no-network banner is already up: setBanner then emits nothing, but the
    // button runs the newer retry.
    m_retry = std::move(retry);
    setBanner(NoNetworkBanner, QStringLiteral("No Network Connectivity!"));
}

void NoticeCenter::hideBanner() { setBanner(NoBanner, {}); }

// Pressing "Retry" does not hide the banner; it stays until something replaces or hides it. An
// empty retry does nothing.
void NoticeCenter::pressBannerButton()
{
    if (m_bannerKind != NoNetworkBanner) {
        hideBanner();
        return;
    }
    // Copied first: the retry may replace the banner and with it m_retry.
    if (const std::function<void()> retry = m_retry)
        retry();
}

QString NoticeCenter::bannerButton() const
{
    switch (m_bannerKind) {
    case NoBanner: return {};
    case NoNetworkBanner: return QStringLiteral("Retry");
    default: return QStringLiteral("Dismiss");
    }
}

// The one place where the banner changes, so that its timer, retry and text stay in step. The
// timer is stopped first so that an older countdown cannot hide a newer banner: with a connection
// banner shown at 0 ms and a no-network banner at 1500 ms, the latter would otherwise vanish at
// 2000 ms.
void NoticeCenter::setBanner(BannerKind kind, const QString &text)
{
    m_bannerAutoHide.stop();
    // A retry belongs to the no-network banner alone; dropping it here also releases whatever the
    // callback captured.
    if (kind != NoNetworkBanner)
        m_retry = nullptr;
    // Tested only after the timer and the retry are settled, since those must change even when the
    // visible banner does not.
    if (kind == m_bannerKind && text == m_bannerText)
        return;
    m_bannerKind = kind;
    m_bannerText = text;
    emit bannerChanged();
}

void NoticeCenter::showNetworkStatusMessage()
{
    showTimedMessage(QStringLiteral("Failed to get Network Status"), networkStatusMs, QStringLiteral("Network Error"));
}

void NoticeCenter::showTimedMessage(const QString &text, int ms, const QString &title)
{
    m_floatingTitle = title;
    m_floatingText = text;
    // Starting a running timer restarts it, so a message that replaces another gets its own full
    // time.
    m_floatingTimer.start(UserDelays::ms(ms));
    emit floatingMessageChanged();
}

void NoticeCenter::confirm(const ConfirmRequest &request, std::function<void()> onConfirm)
{
    queueDialog(request.style == ConfirmRequest::Card ? CardDialog : AlertDialog, request, std::move(onConfirm));
}

void NoticeCenter::showMessageDialog(const QString &title, const QString &message, const QString &buttonLabel,
                                     std::function<void()> onOkay, MessageLook look)
{
    ConfirmRequest request;
    request.title = title;
    request.message = message;
    request.confirmLabel = buttonLabel;
    request.headlineMessage = look == MessageLook::Headline;
    queueDialog(MessageDialog, std::move(request), std::move(onOkay));
}

// Serials rise from 1 and are not reused when a dialog closes, so an answer can be matched to the
// dialog it was meant for.
void NoticeCenter::queueDialog(DialogKind kind, ConfirmRequest request, std::function<void()> action)
{
    m_dialogs.push_back({m_nextDialogSerial++, kind, std::move(request), std::move(action)});
    // Only a dialog that lands at the front changes what is shown; one queued behind another is
    // announced when answerDialog brings it forward.
    if (m_dialogs.size() == 1)
        emit dialogChanged();
}

// The serial check makes a repeated answer harmless. With dialogs 4 and 5 queued, a double click
// answers 4 twice; the second answer finds 5 at the front and is ignored instead of confirming it.
void NoticeCenter::answerDialog(int serial, bool confirmed)
{
    if (m_dialogs.empty() || m_dialogs.front().serial != serial)
        return;
    // Moved out before the pop destroys the entry, and run last, so the action finds the queue
    // already advanced and can queue a dialog of its own.
    const std::function<void()> action = std::move(m_dialogs.front().action);
    m_dialogs.pop_front();
    emit dialogChanged();
    if (confirmed && action)
        action();
}

// The values carry no alpha and QColor takes them as opaque. Confirmation shares the final return,
// and without a default label a compiler can warn about a kind that was added but not handled.
QColor NoticeCenter::cardKindColor(ConfirmRequest::CardKind kind)
{
    switch (kind) {
    case ConfirmRequest::Accept: return QColor(0x2E7D32);
    case ConfirmRequest::Delete: return QColor(0xD32F2F);
    case ConfirmRequest::Update: return QColor(0xFFA000);
    case ConfirmRequest::Confirmation: break;
    }
    return QColor(0x1976D2);
}

QUrl NoticeCenter::cardKindIcon(ConfirmRequest::CardKind kind)
{
    switch (kind) {
    case ConfirmRequest::Accept: return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/check.svg"));
    case ConfirmRequest::Delete: return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/delete.svg"));
    case ConfirmRequest::Update: return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/edit.svg"));
    case ConfirmRequest::Confirmation: break;
    }
    return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/help.svg"));
}

// The dialog getters describe the front of the queue and must each cope with an empty one, because
// the view may read them while no dialog is shown.
NoticeCenter::DialogKind NoticeCenter::dialogKind() const
{
    return m_dialogs.empty() ? NoDialog : m_dialogs.front().kind;
}

// 0 means no dialog, as real serials start at 1.
int NoticeCenter::dialogSerial() const { return m_dialogs.empty() ? 0 : m_dialogs.front().serial; }

QString NoticeCenter::dialogTitle() const { return m_dialogs.empty() ? QString() : m_dialogs.front().request.title; }

QString NoticeCenter::dialogMessage() const
{
    return m_dialogs.empty() ? QString() : m_dialogs.front().request.message;
}

QString NoticeCenter::dialogConfirmLabel() const
{
    return m_dialogs.empty() ? QString() : m_dialogs.front().request.confirmLabel;
}

bool NoticeCenter::dialogDestructive() const { return !m_dialogs.empty() && m_dialogs.front().request.destructive; }

bool NoticeCenter::dialogHeadlineMessage() const
{
    return !m_dialogs.empty() && m_dialogs.front().request.headlineMessage;
}

QColor NoticeCenter::dialogAccent() const
{
    return cardKindColor(m_dialogs.empty() ? ConfirmRequest::Confirmation : m_dialogs.front().request.cardKind);
}

QUrl NoticeCenter::dialogIcon() const
{
    return cardKindIcon(m_dialogs.empty() ? ConfirmRequest::Confirmation : m_dialogs.front().request.cardKind);
}

// Strips spaces, brackets, dots and hyphens, then wants 3 to 15 digits with an optional leading
// plus. "(555) 010-0199" becomes "5550100199" and passes; letters are not stripped, so they cause
// a refusal. The notices quote the number as it was given.
void NoticeCenter::makePhoneCall(const QString &number)
{
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("[\\s().-]")));
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]{3,15}$"));
    if (!phone.match(digits).hasMatch()) {
        myMaterialBanner(QStringLiteral("\"%1\" is not a telephone number").arg(number), QStringLiteral("error"));
        return;
    }
    openUrl(QUrl(QStringLiteral("tel:") + digits), QStringLiteral("No application here can call %1").arg(number));
}

void NoticeCenter::launchInBrowser(const QString &url)
{
    // Strict parsing makes a malformed address invalid instead of repairing it. An address typed
    // without a scheme parses as a relative path, has no host and is refused below.
    const QUrl address(url, QUrl::StrictMode);
    // Only web addresses: anything else could open a local file or start another program.
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        myMaterialBanner(QStringLiteral("\"%1\" is not a web address").arg(url), QStringLiteral("error"));
        return;
    }
    openUrl(address, QStringLiteral("No browser could open %1").arg(url));
}

void NoticeCenter::openUrl(const QUrl &url, const QString &failure)
{
    // Reports only a refusal at hand-over; a program that starts and fails later is not noticed
    // here.
    if (!QDesktopServices::openUrl(url))
        myMaterialBanner(failure, QStringLiteral("error"));
}
