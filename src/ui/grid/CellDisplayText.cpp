// A cell's text as the grid draws it; see CellDisplayText.h.
#include "CellDisplayText.h"

namespace {

// LRE, RLE, PDF, LRO, RLO, and LRI, RLI, FSI, PDI: the controls that reorder the text
// around them (the marks U+200E and U+200F only steer neutral characters).
bool ReordersText(QChar c) {
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString CellDisplayText(const QString &text) {
    QString shown = text;
    for (QChar &c : shown) {
        if (ReordersText(c))
            c = QChar(BidiControlPlaceholder);
    }
    return shown;
}
