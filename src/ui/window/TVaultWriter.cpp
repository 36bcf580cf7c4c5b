// Writing the vault off the window's thread; see TVaultWriter.h.
#include "TVaultWriter.h"

#include "RunOffThread.h"

#include <QScopeGuard>

TVaultWriter::TVaultWriter(QObject *parent) : QObject(parent) {}

bool TVaultWriter::Write(const std::function<bool()> &write) {
    if (FWriting)
        return false;
    FWriting = true;
    // Whatever the outcome, a thrown failure included, the window goes on afterwards.
    const auto ended = qScopeGuard([this] {
        FWriting = false;
        emit written();
    });
    return RunOffThread(write);
}
