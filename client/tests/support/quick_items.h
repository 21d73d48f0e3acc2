#pragma once

#include <QQuickItem>
#include <QString>

// The first item named `name` (objectName) in the tree under `root`, `root` included; nullptr when none.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
