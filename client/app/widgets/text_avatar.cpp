#include "widgets/text_avatar.h"

#include <array>

QString TextAvatar::normalised(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool startsWithLetter = !trimmed.isEmpty() && trimmed.front().isLetter();
    return (startsWithLetter ? trimmed : QStringLiteral("x") + trimmed).toUpper();
}

QString TextAvatar::initials(const QString &text)
{
    const QString name = normalised(text);
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 2)
        return QString(words[0].front()) + words[1].front();
    return QString(name.front());
}

QColor TextAvatar::color(const QString &text)
{
    // Distinct, mid-dark hues, so white letters read well on each.
    static constexpr std::array<QRgb, 26> palette{
        0xC62828, 0xAD1457, 0x6A1B9A, 0x4527A0, 0x283593, 0x1565C0, 0x0277BD, 0x00838F, 0x00695C,
        0x2E7D32, 0x558B2F, 0x827717, 0xF57F17, 0xFF8F00, 0xEF6C00, 0xD84315, 0x4E342E, 0x424242,
        0x37474F, 0xB71C1C, 0x880E4F, 0x4A148C, 0x1A237E, 0x01579B, 0x004D40, 0x33691E,
    };
    const QChar first = normalised(text).front();
    const int letter = first.unicode() - 'A';
    // Letters outside A to Z (other scripts) share the colour of X, like any text not starting with a letter.
    return QColor(palette[static_cast<size_t>(letter >= 0 && letter < 26 ? letter : 'X' - 'A')]);
}
