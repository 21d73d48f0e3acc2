#include "records/read_result.h"

void RecordError::enterKey(QLatin1StringView key)
{
    if (!m_path.isEmpty() && !m_path.startsWith(u'['))
        m_path.prepend(u'.');
    m_path.prepend(key);
}

void RecordError::enterIndex(qsizetype index)
{
    const QString step = u'[' + QString::number(index) + u']';
    m_path = m_path.isEmpty() || m_path.startsWith(u'[') ? step + m_path : step + u'.' + m_path;
}

QString describe(const RecordError &error)
{
    // A syntax error is about the text, not about any one key.
    if (error.m_kind == RecordError::Kind::Json)
        return error.m_message;
    const QString subject = error.m_path.isEmpty() ? QStringLiteral("the JSON text") : error.m_path;
    return subject + u' ' + error.m_message;
}
