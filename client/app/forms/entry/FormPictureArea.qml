import QtQuick
import Curavel

// The picture of an entry form: the progress circle while it is sent, the stored picture (with its
// remove button) once there is one, else the area that opens the image chooser.
Item {
    id: area

    property FormListController host

    objectName: "formPictureArea"
    implicitHeight: loader.item ? (loader.item as Item).height : 0

    Loader {
        id: loader

        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: !area.host ? null : area.host.isFileUploading ? uploading : area.host.isFileSelected ? uploaded : upload
    }

    // The faces below read `area` from this file's context: the loader cannot instantiate bound
    // components.
    // qmllint disable unqualified
    Component {
        id: uploading

        UploadingImageArea {}
    }

    Component {
        id: uploaded

        UploadedImageArea {
            folder: area.host.imageFolder
            fileName: area.host.firstImageName
            onRemoveRequested: area.host.removeImage()
        }
    }

    Component {
        id: upload

        UploadImageArea {
            onClicked: chooser.open()
        }
    }

    // qmllint enable unqualified

    PictureChooser {
        id: chooser

        onFinished: file => area.host.uploadPickedPicture(file)
    }
}
