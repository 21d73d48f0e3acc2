import Curavel

// A prescription written from the patient's timeline: the shared prescription page with the cabin
// medicine, the instructions, the complaints and the visit details only.
PrescriptionDeskPage {
    objectName: "directPrescriptionView"
}
