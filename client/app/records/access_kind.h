#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The kind of an access level, sent as the level's `status`.
namespace Access {
Q_NAMESPACE
QML_NAMED_ELEMENT(AccessKind)

enum class Kind { Deleted = 0, Custom = 1, Administrator = 2, Cabin = 3 };
Q_ENUM_NS(Kind)

} // namespace Access

using AccessKind = Access::Kind;
