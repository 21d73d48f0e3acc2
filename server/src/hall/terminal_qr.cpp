/*
 * Draws a text as a QR code for a terminal, packing two rows of modules into each line of
 * half-block characters. Everything outside the symbol counts as light, which yields the margin
 * without storing it.
 */
#include "hall/terminal_qr.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace curavel::hall {

std::string terminalQrCode(const std::string &text, bool colours)
{
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!qr)
        throw std::runtime_error("cannot draw a QR code of \"" + text + "\"");
    constexpr int kMargin = 2;
    const int size = qr->width;
    // Only the lowest bit of a libqrencode module tells dark from light; the others are flags. The
    // range check comes first, so the margin never reads outside the data.
    auto dark = [&](int row, int column) {
        return row >= 0 && row < size && column >= 0 && column < size && (qr->data[row * size + column] & 1);
    };
    // With colours the block is the dark module; without, it is the light one.
    auto inked = [&](int row, int column) { return dark(row, column) == colours; };

    std::string drawing;
    // A symbol of 21 modules spans rows -2 to 22, 25 in all, and takes 13 lines. The last line's
    // lower half is row 23, which dark() reports as light.
    for (int row = -kMargin; row < size + kMargin; row += 2) {
        if (colours)
            drawing += "\x1b[30;47m";
        for (int column = -kMargin; column < size + kMargin; ++column) {
            const bool upper = inked(row, column), lower = inked(row + 1, column);
            drawing += upper && lower ? "█" : upper ? "▀" : lower ? "▄" : " ";
        }
        if (colours)
            drawing += "\x1b[0m";
        drawing += '\n';
    }
    return drawing;
}

} // namespace curavel::hall
