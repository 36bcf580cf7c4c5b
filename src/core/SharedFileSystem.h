// Whether a folder lives on a file system that other computers write too (a network
// drive), where a lock file beside a vault is the only lock those computers can see.
#pragma once

#include <QString>

// True for the types of file system that other computers may share (statfs's f_type).
// Every FUSE file system counts: sshfs and the sync tools' mounts cannot be told apart
// from the rest.
[[nodiscard]] bool IsSharedFileSystemType(unsigned long type);

// The same for the file system that holds folder; false when it cannot be looked at.
[[nodiscard]] bool IsOnSharedFileSystem(const QString &folder);
