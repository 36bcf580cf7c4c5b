// Overwrites the characters of a text that holds a secret before its memory is released.
#include "WipeText.h"

#include "ScopedWipe.h"

void WipeText(QString &text) {
    // data() on a shared text would detach and wipe only the fresh copy.
    if (text.isDetached() && !text.isEmpty())
        WipeMemory(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}
