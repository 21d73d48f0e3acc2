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

// The first object named `name` under `root`: an item, or what an item holds that is not an item (a
// popup, a dialog). Views made by a repeater or a stack hang in the item tree only, so the item tree
// is walked rather than the object tree.
inline QObject *findObject(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    if (QObject *held = root->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return held;
    for (QQuickItem *child : root->childItems()) {
        if (QObject *found = findObject(child, name))
            return found;
    }
    return nullptr;
}
