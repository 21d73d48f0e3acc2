#pragma once

#include <QString>

class MainBinding;
class QQmlApplicationEngine;
class QQmlEngine;

// Hands the screen table down to the route table (the navigator and the dashboard's menus read it
// there) and its controllers to `binding`, tells the entry forms which record writes the session
// allows, and starts the session. The controllers are registered once per binding: the permanent ones
// are made now, the others when a view needs them.
void registerControllers(MainBinding &binding);

// Makes the application's QML module and its controls style available to `engine`.
void prepareQmlEngine(QQmlEngine &engine);

// The start-up sequence, shared by the executable and the tests: opens the local stores, writes
// the default display preferences, applies the stored theme and language, registers the
// controllers, loads the window and opens `initialRoute`. False when the window could not be
// created (the QML engine has printed why).
bool startApplication(QQmlApplicationEngine &engine, const QString &initialRoute);
