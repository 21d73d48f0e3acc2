import QtQuick
import QtQuick.Controls
import Curavel

// The window's page stack. It follows AppNavigator: each route opens as the view AppPages gives
// for its path, sliding in from the right with a fade; a closed route's view is destroyed once
// its transition has ended (and with it the controllers only that view used).
StackView {
    id: stack

    objectName: "routeStack"

    property int transitionMs: 0

    Connections {
        target: AppNavigator

        function onNavigationRequested(operation, view, transitionMs) {
            stack.transitionMs = transitionMs
            switch (operation) {
            case AppNavigator.Push:
                stack.push(view)
                break
            case AppNavigator.ReplaceTop:
                stack.replace(view)
                break
            case AppNavigator.ReplaceAll:
                stack.replace(null, view)
                break
            case AppNavigator.Pop:
                stack.pop()
                break
            }
        }
    }

    // One transition for every route that opens: in from the right with a fade. The page
    // underneath stays in place, visible, until the one above has finished moving.
    readonly property Transition slideInFromRight: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: stack.width; to: 0; duration: stack.transitionMs; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.transitionMs; easing.type: Easing.OutCubic }
        }
    }
    readonly property Transition stayInPlace: Transition {
        PauseAnimation { duration: stack.transitionMs }
    }

    pushEnter: slideInFromRight
    pushExit: stayInPlace
    replaceEnter: slideInFromRight
    replaceExit: stayInPlace
    popEnter: stayInPlace
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: 0; to: stack.width; duration: stack.transitionMs; easing.type: Easing.InCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.transitionMs; easing.type: Easing.InCubic }
        }
    }
}
