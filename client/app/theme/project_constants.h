#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Fixed values of the application shell.
namespace ProjectConstants {
inline constexpr int splashHandOverMs = 3000;   // how long the splash screen stays
inline constexpr int splashTransitionMs = 1000; // the splash screen's hand-over slide
inline constexpr int defaultTransitionMs = 300; // every other route change

inline constexpr char logoImage[] = "qrc:/Curavel/assets/images/logo.png";
inline constexpr char logoDarkImage[] = "qrc:/Curavel/assets/images/logoDark.png";
} // namespace ProjectConstants

// The faces of a progress button: waiting for a tap, running its action, done, failed.
namespace ButtonState {
Q_NAMESPACE
QML_ELEMENT
enum State { Idle, Loading, Success, Fail };
Q_ENUM_NS(State)
} // namespace ButtonState
