/*
 * Answers Qt's text lookups from a small built-in table for one locale fixed at construction.
 */
#include "theme/translation_meta.h"

TranslationMeta::TranslationMeta(const QString &localeName, QObject *parent)
    : QTranslator(parent), m_localeName(localeName)
{}

const TranslationMeta::Table &TranslationMeta::keys()
{
    static const Table table{
        {QStringLiteral("en_US"), {{QStringLiteral("hello"), QStringLiteral("Hello")}}},
        {QStringLiteral("hi_IN"), {{QStringLiteral("hello"), QStringLiteral("नमस्कार")}}},
    };
    return table;
}

// An unknown locale gives an empty inner table and an unknown key an empty string, so neither case
// needs a check.
QString TranslationMeta::translate(const char *, const char *sourceText, const char *, int) const
{
    // An empty answer tells Qt to keep the source text.
    return keys().value(m_localeName).value(QString::fromUtf8(sourceText));
}

// True for a locale without a table, such as "fr_FR".
bool TranslationMeta::isEmpty() const { return !keys().contains(m_localeName); }
