#pragma once

#include "navigation/main_binding.h"

// The controller of an open screen, by its class name; null while that screen is not open.
template <class C>
C *openScreen(const char *name)
{
    return qobject_cast<C *>(MainBinding::instance().existing(QString::fromLatin1(name)));
}
