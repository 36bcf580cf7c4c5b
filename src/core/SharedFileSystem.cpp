// The file systems that other computers share, by their magic numbers.
#include "SharedFileSystem.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <sys/vfs.h>

namespace {

// The one list of them.
constexpr std::array<unsigned long, 14> SharedTypes = {
    0x6969,     // NFS
    0x517B,     // SMB (the old client)
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2 and SMB3
    0x01021997, // 9p
    0x65735546, // FUSE: sshfs, rclone, the sync tools' own mounts
    0x00C36400, // Ceph
    0x5346414F, // AFS (OpenAFS)
    0x6B414653, // AFS (the kernel's client)
    0x73757245, // Coda
    0x564C,     // NCP
    0x0BD00BD0, // Lustre
    0x01161970, // GFS2, a disk shared by a cluster
    0x7461636F, // OCFS2, the same
};

} // namespace

bool IsSharedFileSystemType(unsigned long type) {
    return std::find(SharedTypes.begin(), SharedTypes.end(), type) != SharedTypes.end();
}

bool IsOnSharedFileSystem(const QString &folder) {
    struct statfs fileSystem {};
    if (statfs(QFile::encodeName(folder).constData(), &fileSystem) != 0)
        return false;
    // f_type is signed on some systems: CIFS's number would read as negative there.
    return IsSharedFileSystemType(static_cast<unsigned long>(fileSystem.f_type) & 0xFFFFFFFFUL);
}
