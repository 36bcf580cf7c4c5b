// Wipes memory that held secret bytes, and a buffer when its scope ends, on success
// and on failure.
#pragma once

#include <QByteArray>

#include <cstddef>

// Zeroes size bytes at data in a way the compiler may not drop as a dead store.
void WipeMemory(void *data, std::size_t size);

inline void WipeBytes(QByteArray &buffer) {
    // A shared buffer would detach here and only the copy would be wiped: the
    // vault code keeps its secret buffers unshared.
    if (!buffer.isEmpty())
        WipeMemory(buffer.data(), static_cast<std::size_t>(buffer.size()));
    buffer.clear();
}

// Resizes the buffer to size bytes, keeping its content; when the buffer must move to
// grow, its old copy is wiped first, so growing never leaves a secret behind.
void ResizeSecret(QByteArray &buffer, qsizetype size);

class ScopedWipe {
public:
    explicit ScopedWipe(QByteArray &buffer) : FTarget(buffer) {}
    ~ScopedWipe() { WipeBytes(FTarget); }
    ScopedWipe(const ScopedWipe &) = delete;
    ScopedWipe &operator=(const ScopedWipe &) = delete;

private:
    QByteArray &FTarget;
};
