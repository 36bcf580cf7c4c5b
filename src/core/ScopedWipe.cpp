// Zeroing secret memory so that the store survives optimisation, and growing a secret
// buffer without leaving its old copy behind.
#include "ScopedWipe.h"

#include <algorithm>
#include <cstring>
#include <string.h>
#include <utility>

void WipeMemory(void *data, std::size_t size) {
    // A plain memset before a release is a dead store the optimiser may remove;
    // glibc's explicit_bzero is guaranteed to stay.
    explicit_bzero(data, size);
}

void ResizeSecret(QByteArray &buffer, qsizetype size) {
    if (size <= buffer.capacity() && buffer.isDetached()) {
        buffer.resize(size);
        return;
    }
    QByteArray larger(size, Qt::Uninitialized);
    std::memcpy(larger.data(), buffer.constData(), static_cast<std::size_t>(std::min(buffer.size(), size)));
    WipeBytes(buffer);
    buffer = std::move(larger);
}
