/*
 * Takes the operator from an address to a stored camp server through the stages Choosing, Checking
 * and Comparing. choose() validates the address, then keeps a plain HTTP one directly or fetches
 * the certificate of an HTTPS one asynchronously. The verdict on its digest decides whether keep()
 * runs at once or pair() has to pin the certificate first. A success ends in keep(), which stores
 * the address, reloads the settings and emits chosen().
 */
#include "screens/login/camp_server_controller.h"

#include "network/basic_api_provider.h"
#include "network/certificate_probe.h"
#include "network/server_trust.h"
#include "storage/app_settings.h"
#include "storage/server_pins.h"

#include <QFuture>

using namespace Qt::StringLiterals;

CampServerController::CampServerController(QObject *parent) : QObject(parent) {}

CampServerController::~CampServerController() = default;

QVariantList CampServerController::servers() const { return m_browser ? m_browser->servers() : QVariantList(); }

QString CampServerController::note() const { return m_browser ? m_browser->note() : QString(); }

QString CampServerController::current() const
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    return settings && settings.value().serverChosen ? settings.value().serverUrl.toDisplayString() : QString();
}

void CampServerController::open()
{
    // Opening again reuses the existing browser, so its signals are connected only once.
    if (!m_browser) {
        m_browser = std::make_unique<HallBrowser>();
        connect(m_browser.get(), &HallBrowser::serversChanged, this, &CampServerController::serversChanged);
        connect(m_browser.get(), &HallBrowser::noteChanged, this, &CampServerController::serversChanged);
    }
    setStage(Choosing);
    emit serversChanged();
}

void CampServerController::close()
{
    m_browser.reset();
    // Makes the answer of a check still running stale, so it cannot move a closed chooser to
    // another stage.
    ++m_attempt;
    setStage(Choosing);
    emit serversChanged();
}

void CampServerController::choose(const QString &typed)
{
    const Result<QUrl> checked = AppSettings::checkAddress(typed, u"the camp server's address"_s);
    if (!checked) {
        setStage(Choosing, checked.error());
        return;
    }
    m_address = checked.value();
    if (m_address.scheme() == "http"_L1) {
        keep(m_address, u"This desk now uses the camp server at %1."_s.arg(address()));
        return;
    }
    const int attempt = ++m_attempt;
    setStage(Checking);
    // Passing `this` as context runs the continuation in this object's thread and cancels it if
    // the controller is destroyed first.
    CertificateProbe::presentedBy(m_address).then(this, [this, attempt](const Result<QSslCertificate> &presented) {
        if (attempt != m_attempt)
            return;
        if (!presented) {
            setStage(Choosing, presented.error());
            return;
        }
        const ServerPins::Verdict verdict = ServerPins::verdict(m_address, ServerTrust::digest(presented.value()));
        if (verdict == ServerPins::Verdict::Paired) {
            keep(m_address, u"This desk now uses the camp server at %1, paired before."_s.arg(address()));
            return;
        }
        m_certificate = presented.value();
        m_code = ServerTrust::code(m_certificate);
        // Any verdict but Paired leads to the comparison; this flag tells the page whether the
        // certificate differs from the pinned one.
        m_certificateChanged = verdict == ServerPins::Verdict::Changed;
        setStage(Comparing);
    });
}

void CampServerController::pair()
{
    if (m_stage != Comparing)
        return;
    // Pinning comes before keeping: if it fails, the server is not stored and the code stays on
    // screen with the error.
    const Result<void> pinned = ServerPins::pin(m_address, ServerTrust::digest(m_certificate));
    if (!pinned) {
        setStage(Comparing, pinned.error());
        return;
    }
    keep(m_address, u"Paired with the camp server at %1."_s.arg(address()));
}

void CampServerController::back()
{
    ++m_attempt;
    setStage(Choosing);
}

void CampServerController::keep(const QUrl &server, const QString &message)
{
    const Result<void> kept = AppSettings::chooseServer(server);
    if (!kept) {
        setStage(m_stage, kept.error());
        return;
    }
    BasicApiProvider::instance().reloadSettings();
    const Result<AppSettings> &now = BasicApiProvider::instance().settings();
    // The choice is stored by now, but the reloaded settings may still name another server. In
    // that case chosen() is not emitted.
    if (now && now.value().serverUrl != server) {
        setStage(m_stage,
                 u"The environment variable CURAVEL_SERVER_URL names %1, and it wins over the choice: "
                 "unset it to use %2."_s.arg(now.value().serverUrl.toDisplayString(), server.toDisplayString()));
        return;
    }
    m_browser.reset();
    // Has to follow reloadSettings(), because `current` reads the settings and is notified through
    // stageChanged.
    setStage(Choosing);
    emit serversChanged();
    emit chosen(message);
}

void CampServerController::setStage(Stage stage, const QString &error)
{
    m_stage = stage;
    // A call without an error clears the previous one.
    m_error = error;
    emit stageChanged();
}
