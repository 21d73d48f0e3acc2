#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

// A picture cropped to the largest centred circle that fits the item. Painted rather than masked,
// so it looks the same under every renderer. Remote pictures are fetched through the QML engine's
// network access, so media addresses carry the login token like any other image of the client.
class CircleImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit CircleImage(QQuickItem *parent = nullptr);
    ~CircleImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void statusChanged();

protected:
    void componentComplete() override;

private:
    void load();
    void finish(QImage image);
    void setStatus(Status status);

    QUrl m_source;
    QImage m_image;
    Status m_status = Null;
    QPointer<QNetworkReply> m_reply;
};
