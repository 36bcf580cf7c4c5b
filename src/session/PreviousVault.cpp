// One step back for every save; see PreviousVault.h.
#include "PreviousVault.h"

#include "AppException.h"
#include "AtomicFileWrite.h"
#include "ConflictCopies.h"
#include "ReadWholeFile.h"
#include "ResolveSymlinks.h"
#include "SaveLeftovers.h"
#include "ScopedWipe.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray PreviousSuffix = ".previous";
// Tries before a folder full of our temporary names counts as a failure.
constexpr int LinkAttempts = 100;

struct SplitTarget {
    QByteArray FFolder;
    QByteArray FName;
};

// The folder and name of the file at the end of the vault's links.
std::optional<SplitTarget> ResolveVault(const QString &vaultPath) {
    QString reason;
    const std::optional<QString> target = ResolveSymlinks(vaultPath, reason);
    if (!target)
        return std::nullopt;
    const QByteArray path = QFile::encodeName(*target);
    const qsizetype slash = path.lastIndexOf('/');
    return SplitTarget{path.left(std::max<qsizetype>(slash, 1)), path.mid(slash + 1)};
}

// The save temporaries' name pattern, its random part filled in.
QByteArray TemporaryName(const QByteArray &name) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray candidate = SaveTemporaryTemplate(name);
    for (qsizetype i = candidate.size() - 6; i < candidate.size(); ++i)
        candidate[i] = Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))];
    return candidate;
}

// False with the reason in errno.
bool SyncFolder(const QByteArray &folder) {
    const int descriptor = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return synced;
}

// A sync tool's conflict copy of the step back is another computer's step back: an older
// vault whose entries reached this one through that computer's own save, and after a
// change of passphrase one that may open with the old passphrase. One step back is kept.
// Returns why a copy stays (the first one), or an empty text.
QString RemoveStepBackCopies(const QByteArray &folder, const QByteArray &name) {
    const QDir directory(QFile::decodeName(folder));
    const QString stepBack = QFile::decodeName(name);
    for (const QString &entry : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsConflictCopyName(entry, stepBack))
            continue;
        const QByteArray path = folder + '/' + QFile::encodeName(entry);
        struct stat node {};
        if (lstat(path.constData(), &node) != 0 || !S_ISREG(node.st_mode))
            continue; // a link is no copy a sync tool made
        if (unlink(path.constData()) != 0 && errno != ENOENT)
            return QStringLiteral("Cannot remove \"%1\", a conflict copy of the previous vault: %2")
                .arg(QFile::decodeName(path), qt_error_string(errno));
    }
    return QString();
}

} // namespace

PreviousVault::PreviousVault(const QString &vaultPath) {
    const std::optional<SplitTarget> target = ResolveVault(vaultPath);
    if (!target)
        return;
    const QByteArray vault = target->FFolder + '/' + target->FName;
    struct stat node {};
    if (stat(vault.constData(), &node) != 0 || !S_ISREG(node.st_mode))
        return; // a first save: nothing to step back to
    FFolder = target->FFolder;
    FName = target->FName + PreviousSuffix;
    for (int attempt = 0; attempt < LinkAttempts; ++attempt) {
        const QByteArray link = FFolder + '/' + TemporaryName(FName);
        if (::link(vault.constData(), link.constData()) == 0) {
            FLink = link;
            FHeld = true;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(QFile::decodeName(vault), reason);
    if (!bytes)
        return;
    FCopy = std::move(*bytes);
    FHeld = true;
}

PreviousVault::~PreviousVault() {
    if (!FLink.isEmpty())
        unlink(FLink.constData());
    WipeBytes(FCopy);
}

void PreviousVault::Commit() {
    if (!FHeld)
        return;
    const QByteArray previous = FFolder + '/' + FName;
    if (!FLink.isEmpty()) {
        if (rename(FLink.constData(), previous.constData()) == 0) {
            FLink.clear();
            SyncFolder(FFolder);
            RemoveSaveLeftovers(FFolder, FName);
            RemoveStepBackCopiesOrWarn();
            return;
        }
        qWarning("Keyhaven: the previous vault was not kept as %s: %s", previous.constData(),
                 qPrintable(qt_error_string(errno)));
        return;
    }
    try {
        WriteFileAtomically(QFile::decodeName(previous), FCopy);
        RemoveStepBackCopiesOrWarn();
    } catch (const AppException &failure) {
        qWarning("Keyhaven: the previous vault was not kept: %s", qPrintable(failure.Message()));
    }
}

void PreviousVault::RemoveStepBackCopiesOrWarn() const {
    const QString failure = RemoveStepBackCopies(FFolder, FName);
    if (!failure.isEmpty())
        qWarning("Keyhaven: %s", qPrintable(failure));
}

bool PreviousVault::Remove(const QString &vaultPath, QString &errorText) {
    const std::optional<SplitTarget> target = ResolveVault(vaultPath);
    if (!target)
        return true; // the save itself reports what is wrong with the path
    const QByteArray name = target->FName + PreviousSuffix;
    const QByteArray previous = target->FFolder + '/' + name;
    if (unlink(previous.constData()) != 0 && errno != ENOENT) {
        errorText = QStringLiteral("Cannot remove the previous vault \"%1\": %2")
                        .arg(QFile::decodeName(previous), qt_error_string(errno));
        return false;
    }
    // A save killed after writing its temporary file leaves a whole vault under the old
    // passphrase; so does one of the step back.
    for (const QByteArray &savedName : {name, target->FName}) {
        errorText = RemoveSaveLeftovers(target->FFolder, savedName);
        if (!errorText.isEmpty())
            return false;
    }
    errorText = RemoveStepBackCopies(target->FFolder, name);
    if (!errorText.isEmpty())
        return false;
    // The removals reach the disk before anything is written under the new passphrase.
    if (!SyncFolder(target->FFolder)) {
        errorText = QStringLiteral("Cannot sync the folder \"%1\": %2")
                        .arg(QFile::decodeName(target->FFolder), qt_error_string(errno));
        return false;
    }
    return true;
}
