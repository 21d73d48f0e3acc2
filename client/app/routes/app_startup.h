#pragma once

#include <QString>

class QQmlApplicationEngine;
class QQmlEngine;

// Makes the application's QML module and its controls style available to `engine`.
void prepareQmlEngine(QQmlEngine &engine);

// The start-up sequence, shared by the executable and the tests: opens the local stores, writes
// the default display preferences, applies the stored theme and language, registers the
// controllers, loads the window and opens `initialRoute`. False when the window could not be
// created (the QML engine has printed why).
bool startApplication(QQmlApplicationEngine &engine, const QString &initialRoute);
