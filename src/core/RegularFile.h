// Only regular files are read or replaced as the program's files: a directory, a FIFO or
// a device named like one (or linked to from its name) is refused with a reason, so that
// nothing replaces it, changes its mode or waits on it for ever.
#pragma once

#include <QString>

#include <sys/types.h>

// Empty for a regular file; else why a node of this mode is none ("not a regular file
// but a directory").
[[nodiscard]] QString NonRegularFileReason(mode_t mode);

// The same for what the path names, its links followed; empty when nothing is there,
// a dangling link included.
[[nodiscard]] QString NonRegularFileReason(const QString &path);
