import QtQuick
import QtQuick.Controls
import Curavel

// The cabin's prescription desk: the shared prescription page with videography, the feedback of a
// returning patient and, for a new one, the choice of his prescriber.
PrescriptionDeskPage {
    id: view

    readonly property PatientProfileController profile: controller as PatientProfileController

    objectName: "patientProfileView"
    // The desk keeps each patient's draft until his prescription is saved.
    keepsDraft: true

    CheckBox {
        objectName: "videographyRequired"
        width: view.wide ? view.fieldsWidth / 2 : view.fieldsWidth
        text: "Videography Required"
        checked: view.profile.videographyRequired
        onToggled: view.profile.videographyRequired = checked
    }
    FormFieldView {
        width: view.wide ? view.fieldsWidth / 2 : view.fieldsWidth
        visible: view.profile.videographyRequired
        field: view.form ? view.form.field("videoGraphyRemarks") : null
    }
    FormFieldView {
        width: view.fieldsWidth
        visible: !view.controller.isNew
        field: view.form ? view.form.field("docFeedback") : null
    }

    pictureColumn: FormFieldView {
        width: parent.width
        visible: view.controller.isNew
        field: view.form ? view.form.field("prescribedBy") : null
    }
}
