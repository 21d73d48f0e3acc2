import QtQuick
import Curavel

// A picture as a 40 by 40 circle.
CircleImage {
    width: 40
    height: 40
}
