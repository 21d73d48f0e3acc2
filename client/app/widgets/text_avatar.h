#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a text avatar shows: up to two letters, on a colour chosen by the first letter.
class TextAvatar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int smallestSize = 32;
    static constexpr int smallSizeDrawnAs = 48;

    explicit TextAvatar(QObject *parent = nullptr) : QObject(parent) {}

    // The text, prefixed with "x" unless it starts with a letter, upper-cased.
    Q_INVOKABLE static QString normalised(const QString &text);
    // The initials of a two-word text; otherwise its first character.
    Q_INVOKABLE static QString initials(const QString &text);
    // One colour per letter A to Z, by the first character of the normalised text.
    Q_INVOKABLE static QColor color(const QString &text);
    Q_INVOKABLE static int drawnSize(int size) { return size < smallestSize ? smallSizeDrawnAs : size; }
};
