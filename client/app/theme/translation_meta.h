#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

// The application's translation table, keyed by locale ("en_US", "hi_IN") and then by text key.
// Installed as a translator for the chosen locale, so qsTr("hello") reads from the table.
class TranslationMeta : public QTranslator
{
    Q_OBJECT

public:
    using Table = QHash<QString, QHash<QString, QString>>;

    explicit TranslationMeta(const QString &localeName, QObject *parent = nullptr);

    static const Table &keys();

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    QString m_localeName;
};
