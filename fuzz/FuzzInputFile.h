// The file each fuzz input is written to, for the readers whose entry point is a path:
// one fixed name in a private temporary folder, in memory (/dev/shm) where there is one.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

class FuzzInputFile {
public:
    explicit FuzzInputFile(const QString &fileName);

    // Replaces the file's whole content with the input and returns the file's path.
    // Aborts when the file cannot be written: a run without its input proves nothing.
    [[nodiscard]] QString Write(const uint8_t *data, size_t size) const;

private:
    QTemporaryDir FFolder;
    QString FPath;
};
