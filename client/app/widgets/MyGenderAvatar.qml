import QtQuick
import Curavel

// A male figure for "S/O" (son of), a female figure otherwise.
TintedIcon {
    property string favourOf
    property int size: 40

    objectName: "genderAvatar"
    width: size
    height: size
    source: favourOf === "S/O" ? "qrc:/Curavel/assets/icons/male.svg" : "qrc:/Curavel/assets/icons/female.svg"
    color: MaterialTheme.primary
}
