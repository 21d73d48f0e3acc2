import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Curavel

// An old patient: age, district and category, his registration and token numbers, his case taker
// and prescriber. On the search screen (`controller` given) it also offers "Create Token" while he
// has no token, his timeline when pressed and the options menu.
ReceptionPatientCard {
    id: row

    property SearchOldTokenController controller: null
    readonly property Session session: Session
    signal editRequested(string id)

    pressable: controller !== null && row.session.mayDo("search_open_profile")
    onActivated: controller?.openTimeline(record)

    AgeDistrictLine {
        card: row
    }
    RegistrationChips {
        card: row

        ColourButton {
            objectName: "createTokenButton"
            visible: row.controller !== null && row.record.tokenNo === 0 && row.session.mayDo("search_token")
            implicitHeight: 24
            font.pixelSize: 12
            text: "Create Token"
            tint: MaterialTheme.primary
            ink: MaterialTheme.onPrimary
            onClicked: row.controller.createToken(row.record.id)
        }
    }
    CaseLine {
        record: row.record
    }

    trailing: ToolButton {
        id: menuButton

        objectName: "patientMenu"
        visible: row.controller !== null
        icon.source: "qrc:/Curavel/assets/icons/more_vert.svg"
        icon.color: MaterialTheme.onSurface
        ToolTip.visible: hovered
        ToolTip.text: "Options"
        onClicked: menu.open()

        Menu {
            id: menu

            y: menuButton.height
            background: PopupSurface {
                implicitWidth: 200
            }

            MenuItem {
                text: "Report Media"
                enabled: row.controller?.mediaAvailable ?? false
                onTriggered: row.controller.openMedia("Report", row.record)
            }
            MenuItem {
                text: "Case Taking Media"
                enabled: row.controller?.mediaAvailable ?? false
                onTriggered: row.controller.openMedia("Case Taking", row.record)
            }
            MenuItem {
                objectName: "patientFeedback"
                text: "Feedback"
                visible: row.session.mayDo("search_feedback")
                height: visible ? implicitHeight : 0
                onTriggered: row.controller.feedback.openFeedback(row.record.id)
            }
            MenuItem {
                objectName: "editPatient"
                text: "Edit"
                visible: row.session.mayDo("search_edit_profile")
                height: visible ? implicitHeight : 0
                onTriggered: row.editRequested(row.record.id)
            }
        }
    }
}
