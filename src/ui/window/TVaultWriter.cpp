// Writing the vault off the window's thread; see TVaultWriter.h.
#include "TVaultWriter.h"

#include "RunOffThread.h"

#include <QScopeGuard>

#ifdef __GLIBC__
#include <malloc.h>
#endif

TVaultWriter::TVaultWriter(QObject *parent) : QObject(parent) {}

bool TVaultWriter::Write(const std::function<bool()> &write) {
    if (FWriting)
        return false;
    FWriting = true;
    emit started();
    // Whatever the outcome, a thrown failure included, the window goes on afterwards.
    const auto ended = qScopeGuard([this] {
        FWriting = false;
        emit written();
    });
#ifdef __GLIBC__
    // The worker allocates the document, its ciphertext and the file's bytes from a heap
    // of its own: the memory the window has freed goes back to the system first, so that
    // the write's buffers take its place instead of adding to the peak.
    malloc_trim(0);
#endif
    return RunOffThread(write);
}
