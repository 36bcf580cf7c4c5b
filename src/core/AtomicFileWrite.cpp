// Replaces a file's whole content through a temporary file of our own in its folder.
#include "AtomicFileWrite.h"

#include "AppException.h"
#include "RegularFile.h"
#include "ResolveSymlinks.h"
#include "SaveLeftovers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr QFileDevice::Permissions AnyWriteBit =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr mode_t NewFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t ModeBits = 07777; // permissions with the set-id and sticky bits

[[noreturn]] void RaiseWriteFailure(const QString &path, const QString &reason) {
    throw AppException(QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason));
}

// Raises with the reason a failed system call left in errno.
void Check(bool succeeded, const QString &path) {
    if (!succeeded)
        RaiseWriteFailure(path, qt_error_string(errno));
}

bool HasNoWriteBit(const QFileInfo &info) {
    return (info.permissions() & AnyWriteBit) == 0;
}

void RefuseReadOnlyTarget(const QString &path, const QString &target) {
    const QFileInfo file(target);
    if (file.exists() && HasNoWriteBit(file))
        RaiseWriteFailure(path, QStringLiteral("the file is read-only."));
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir() && HasNoWriteBit(folder))
        RaiseWriteFailure(path, QStringLiteral("the folder is read-only."));
}

// A file descriptor, closed when its scope ends.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : FDescriptor(descriptor) {}
    ~Descriptor() {
        if (FDescriptor >= 0)
            close(FDescriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    [[nodiscard]] int Get() const { return FDescriptor; }

    // Closes now and says whether the system reported a failure. Linux releases the
    // descriptor even on EINTR, and the data was synced before, so that is no failure.
    [[nodiscard]] bool Close() { return close(std::exchange(FDescriptor, -1)) == 0 || errno == EINTR; }

private:
    int FDescriptor;
};

// The save's temporary file: created exclusively with owner-only permissions, and
// removed again unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray pathTemplate)
        : FPath(std::move(pathTemplate)), FFile(mkostemp(FPath.data(), O_CLOEXEC)), FRemove(FFile.Get() >= 0) {}
    ~TemporaryFile() {
        if (FRemove)
            unlink(FPath.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    [[nodiscard]] bool IsOpen() const { return FFile.Get() >= 0; }
    [[nodiscard]] int Get() const { return FFile.Get(); }
    [[nodiscard]] const QByteArray &Path() const { return FPath; }
    [[nodiscard]] bool Close() { return FFile.Close(); }
    void Renamed() { FRemove = false; }

private:
    QByteArray FPath;
    Descriptor FFile;
    bool FRemove;
};

// The folder and the name of a path.
std::pair<QByteArray, QByteArray> SplitPath(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// A replaced file keeps its owner, group and exact mode; a new file is its owner's only.
void TakeOverOwnerAndMode(int descriptor, const struct stat *previous, const QString &path) {
    if (!previous) {
        Check(fchmod(descriptor, NewFileMode) == 0, path);
        return;
    }
    struct stat current {};
    Check(fstat(descriptor, &current) == 0, path);
    // A change of owner clears the set-id bits, so the mode follows it.
    if (current.st_uid != previous->st_uid || current.st_gid != previous->st_gid)
        Check(fchown(descriptor, previous->st_uid, previous->st_gid) == 0, path);
    Check(fchmod(descriptor, previous->st_mode & ModeBits) == 0, path);
}

// Writes every byte, going on after short writes and interrupted calls; a write that
// fails part-way (a full disk, a size limit) leaves its reason in errno.
bool WriteAll(int descriptor, const QByteArray &content) {
    const char *next = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = write(descriptor, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC; // no progress and no reason: the disk took nothing more
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

void WriteFileAtomically(const QString &path, const QByteArray &content) {
    QString reason;
    const std::optional<QString> target = ResolveSymlinks(path, reason);
    if (!target)
        RaiseWriteFailure(path, reason);
    RefuseReadOnlyTarget(path, *target);

    const QByteArray targetPath = QFile::encodeName(*target);
    const auto [folder, name] = SplitPath(targetPath);
    const Descriptor folderFile(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Check(folderFile.Get() >= 0, path);
    struct stat previous {};
    const bool replacing = stat(targetPath.constData(), &previous) == 0;
    Check(replacing || errno == ENOENT, path);
    // A rename would put a file in the place of a folder's link, a FIFO or a device.
    if (const QString reason = replacing ? NonRegularFileReason(previous.st_mode) : QString(); !reason.isEmpty())
        RaiseWriteFailure(path, reason);

    TemporaryFile temporary(folder + '/' + SaveTemporaryTemplate(name));
    Check(temporary.IsOpen(), path);
    TakeOverOwnerAndMode(temporary.Get(), replacing ? &previous : nullptr, path);
    Check(WriteAll(temporary.Get(), content), path);
    Check(fsync(temporary.Get()) == 0, path);
    Check(temporary.Close(), path);
    Check(rename(temporary.Path().constData(), targetPath.constData()) == 0, path);
    temporary.Renamed();
    // The rename reaches the disk with the folder; until then a power cut may undo it,
    // so the save has not succeeded yet.
    Check(fsync(folderFile.Get()) == 0, path);
    RemoveSaveLeftovers(folder, name);
}
