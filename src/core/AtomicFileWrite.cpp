// Replaces a file's whole content through a temporary file (QSaveFile).
#include "AtomicFileWrite.h"

#include "AppException.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions AnyWriteBit =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void RaiseWriteFailure(const QString &path, const QString &reason) {
    throw AppException(QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason));
}

bool HasNoWriteBit(const QFileInfo &info) {
    return (info.permissions() & AnyWriteBit) == 0;
}

// The save replaces what a symbolic link points to, so that is what gets checked.
QFileInfo ReplacedFile(const QString &path) {
    const QFileInfo info(path);
    return info.isSymLink() ? QFileInfo(info.symLinkTarget()) : info;
}

void RefuseReadOnlyTarget(const QString &path) {
    const QFileInfo target = ReplacedFile(path);
    if (target.exists() && HasNoWriteBit(target))
        RaiseWriteFailure(path, QStringLiteral("the file is read-only."));
    const QFileInfo folder(target.absolutePath());
    if (folder.isDir() && HasNoWriteBit(folder))
        RaiseWriteFailure(path, QStringLiteral("the folder is read-only."));
}

} // namespace

void WriteFileAtomically(const QString &path, const QByteArray &content) {
    RefuseReadOnlyTarget(path);
    const bool isNewFile = !ReplacedFile(path).exists();

    QSaveFile file(path);
    file.setDirectWriteFallback(false); // never write over the only copy
    if (!file.open(QIODevice::WriteOnly))
        RaiseWriteFailure(path, file.errorString());
    // Set on the temporary file, so the vault is never readable by others.
    if (isNewFile && !file.setPermissions(OwnerOnly))
        RaiseWriteFailure(path, file.errorString());
    // A short write carries no error of its own (a full disk, a size limit): writing
    // the rest brings out the system's reason. On any failure the temporary file
    // goes with `file` and the vault stays as it was.
    for (qsizetype written = 0; written < content.size();) {
        const qint64 piece = file.write(content.constData() + written, content.size() - written);
        if (piece <= 0)
            RaiseWriteFailure(path, file.errorString());
        written += piece;
    }
    if (!file.commit())
        RaiseWriteFailure(path, file.errorString());
}
