#pragma once

#include <QByteArray>

// The QML text of a window styled as the application's window styles its controls (its theme's
// colours on the Material style), called `win`, holding `body`: its own properties and content.
QByteArray themedWindow(const QByteArray &body);
