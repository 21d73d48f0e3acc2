import QtQuick
import QtQuick.Controls
import Curavel

// The window's page stack. It follows AppNavigator: each route opens as the view AppPages gives
// for its path, given its screen's controller as its required `controller` (and a view that takes
// a session, the entry form, its `session`), sliding in with a fade from the right (or, for the
// entry forms, up from the bottom) and leaving the way it came; a closed route's view is destroyed
// once its transition has ended (and with it the controllers only that view used).
StackView {
    id: stack

    objectName: "routeStack"

    // Back by keyboard, from any pushed page.
    Shortcut {
        sequence: "Alt+Left"
        enabled: stack.depth > 1
        onActivated: AppNavigator.back()
    }

    property int transitionMs: 0
    property int motion: AppNavigator.FromRight
    readonly property bool fromBottom: motion === AppNavigator.FromBottom

    Connections {
        target: AppNavigator

        function onNavigationRequested(operation, view, transitionMs, motion, screenPath, takesSession, session) {
            stack.transitionMs = transitionMs
            stack.motion = motion
            if (operation === AppNavigator.Pop) {
                stack.pop()
                return
            }
            // The screen's controller is made for the view and lives as long as the view.
            const properties = { controller: MainBinding.controllerFor(screenPath) }
            // Null too when there is none: the property is required. Other views have no such property.
            if (takesSession)
                properties.session = session
            let page = null
            switch (operation) {
            case AppNavigator.Push:
                page = stack.push(view, properties)
                break
            case AppNavigator.ReplaceTop:
                page = stack.replace(view, properties)
                break
            case AppNavigator.ReplaceAll:
                page = stack.replace(null, view, properties)
                break
            }
            MainBinding.keepWhile(properties.controller, page)
        }
    }

    // The page that opens moves in and fades in; the page underneath stays in place, visible, until
    // the one above has finished moving.
    readonly property Transition moveIn: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: stack.fromBottom ? 0 : stack.width; to: 0; duration: stack.transitionMs; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: stack.fromBottom ? stack.height : 0; to: 0; duration: stack.transitionMs; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.transitionMs; easing.type: Easing.OutCubic }
        }
    }
    readonly property Transition stayInPlace: Transition {
        PauseAnimation { duration: stack.transitionMs }
    }

    pushEnter: moveIn
    pushExit: stayInPlace
    replaceEnter: moveIn
    replaceExit: stayInPlace
    popEnter: stayInPlace
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: 0; to: stack.fromBottom ? 0 : stack.width; duration: stack.transitionMs; easing.type: Easing.InCubic }
            NumberAnimation { property: "y"; from: 0; to: stack.fromBottom ? stack.height : 0; duration: stack.transitionMs; easing.type: Easing.InCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.transitionMs; easing.type: Easing.InCubic }
        }
    }
}
