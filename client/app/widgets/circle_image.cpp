/*
 * Loads a picture from a URL and paints its centre inside a circle. Resource and local files are
 * decoded at once, while other addresses go through a network reply; both ways end in finish(),
 * which stores the image, updates the status and asks for a repaint.
 */
#include "widgets/circle_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

CircleImage::CircleImage(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

CircleImage::~CircleImage()
{
    // abort() emits finished() at once, while the members still exist, so the handler can still
    // run here.
    if (m_reply)
        m_reply->abort();
}

void CircleImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // Until the component is complete the address is only stored; componentComplete() then starts
    // the single load.
    if (isComponentComplete())
        load();
}

void CircleImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void CircleImage::load()
{
    if (m_reply) {
        // Disconnecting first keeps the finished() emitted by abort() from setting Error for the
        // new source.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_image = QImage();
    update();
    if (m_source.isEmpty()) {
        setStatus(Null);
        return;
    }
    const QString scheme = m_source.scheme();
    if (scheme == QLatin1String("qrc") || m_source.isLocalFile()) {
        // QImage opens resources by a ":/" path, so qrc:/a/b.png becomes :/a/b.png.
        const QString path = m_source.isLocalFile() ? m_source.toLocalFile() : QLatin1Char(':') + m_source.path();
        finish(QImage(path));
        return;
    }
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qWarning() << "CircleImage: no QML engine to fetch" << m_source;
        setStatus(Error);
        return;
    }
    setStatus(Loading);
    m_reply = engine->networkAccessManager()->get(QNetworkRequest(m_source));
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply] {
        // Deletion waits for the event loop because the reply is still emitting; the QPointer then
        // clears itself.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qWarning() << "CircleImage: could not load" << m_source << reply->errorString();
            setStatus(Error);
            return;
        }
        finish(QImage::fromData(reply->readAll()));
    });
}

void CircleImage::finish(QImage image)
{
    if (image.isNull())
        qWarning() << "CircleImage: not a picture:" << m_source;
    m_image = std::move(image);
    setStatus(m_image.isNull() ? Error : Ready);
    update();
}

void CircleImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void CircleImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const qreal side = std::min(width(), height());
    // A 100 by 60 item gives side 60 and a circle starting at x 20, y 0.
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    // The picture's centred square, so the circle is filled without distortion.
    const qreal crop = std::min(m_image.width(), m_image.height());
    const QRectF source((m_image.width() - crop) / 2, (m_image.height() - crop) / 2, crop, crop);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(circle, m_image, source);
}
