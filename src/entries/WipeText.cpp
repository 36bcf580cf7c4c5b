// Overwrites the characters of a text that holds a secret before its memory is released.
#include "WipeText.h"

namespace {
// Writes through a volatile pointer so the compiler cannot drop the stores as dead.
template <typename Char> void ZeroVolatile(Char *data, qsizetype count) {
    volatile Char *p = data;
    for (qsizetype i = 0; i < count; ++i)
        p[i] = Char{};
}
} // namespace

void WipeText(QString &text) {
    if (text.isDetached() && !text.isEmpty())
        ZeroVolatile(reinterpret_cast<char16_t *>(text.data()), text.size());
    text.clear();
}

void WipeTextBytes(QByteArray &bytes) {
    if (bytes.isDetached() && !bytes.isEmpty())
        ZeroVolatile(bytes.data(), bytes.size());
    bytes.clear();
}
