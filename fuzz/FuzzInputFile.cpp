// Writing fuzz inputs to a file, for the readers that read files.
#include "FuzzInputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Memory, when the system offers a writable tmpfs: every input is written, so this
// spares the disk millions of small writes.
QString FolderTemplate() {
    const QFileInfo sharedMemory(QStringLiteral("/dev/shm"));
    const QString parent =
        sharedMemory.isDir() && sharedMemory.isWritable() ? sharedMemory.filePath() : QDir::tempPath();
    return parent + QStringLiteral("/keyhaven-fuzz-XXXXXX");
}

[[noreturn]] void Abort(const QString &what) {
    std::fprintf(stderr, "fuzz input file: %s\n", qPrintable(what));
    std::abort();
}

} // namespace

FuzzInputFile::FuzzInputFile(const QString &fileName) : FFolder(FolderTemplate()) {
    if (!FFolder.isValid())
        Abort(FFolder.errorString());
    FPath = FFolder.filePath(fileName);
}

QString FuzzInputFile::Write(const uint8_t *data, size_t size) const {
    QFile file(FPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size) ||
        !file.flush())
        Abort(FPath + QStringLiteral(": ") + file.errorString());
    return FPath;
}
