// Wipes a buffer that held secret bytes when the scope ends, on success and on failure.
#pragma once

#include <QByteArray>
#include <openssl/crypto.h>

inline void WipeBytes(QByteArray &buffer) {
    // A shared buffer would detach here and only the copy would be wiped: the
    // vault code keeps its secret buffers unshared.
    if (!buffer.isEmpty())
        OPENSSL_cleanse(buffer.data(), static_cast<size_t>(buffer.size()));
    buffer.clear();
}

class ScopedWipe {
public:
    explicit ScopedWipe(QByteArray &buffer) : target(buffer) {}
    ~ScopedWipe() { WipeBytes(target); }
    ScopedWipe(const ScopedWipe &) = delete;
    ScopedWipe &operator=(const ScopedWipe &) = delete;

private:
    QByteArray &target;
};
