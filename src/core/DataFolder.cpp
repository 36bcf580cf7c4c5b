// The data folder's decision and creation.
#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString VaultFileName = QStringLiteral("vault.dat");
const char *const DataFolderVariable = "KEYHAVEN_DATA_DIR";

// Whether the current user may create files in folder: asked of the system, which
// knows the user, the permission bits and a read-only mount.
bool MayCreateFilesIn(const QString &folder) {
    return ::euidaccess(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString Absolute(const QString &path) {
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The user's data location as the XDG rules give it: $XDG_DATA_HOME when it holds an
// absolute path; a relative or empty value is invalid and ignored, as if it were unset,
// leaving ~/.local/share.
QString UserDataHome() {
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString SystemReason(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Creates folder and every missing parent owner-only; the system's reason on failure.
QString CreateFolder(const QString &folder) {
    const QFileInfo existing(folder);
    if (existing.exists())
        return existing.isDir() ? QString() : SystemReason(ENOTDIR);
    const QString parent = existing.absolutePath();
    if (parent != folder) {
        if (const QString failure = CreateFolder(parent); !failure.isEmpty())
            return failure;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return SystemReason(errno);
    return QString();
}

} // namespace

QString ChooseDataFolder(const DataFolderSources &sources) {
    if (!sources.FOption.isEmpty())
        return sources.FOption;
    if (!sources.FVariable.isEmpty())
        return sources.FVariable;
    // An existing vault stays where it is, even when read-only or installed: it never
    // seems to vanish and leave a first-run prompt in its place.
    if (QFileInfo::exists(QDir(sources.FProgramFolder).filePath(VaultFileName)))
        return sources.FProgramFolder;
    // A new vault starts beside the programs only in an unpacked copy. An unpacked archive
    // of the installed layout carries the marker and counts as installed: that layout may
    // sit in a folder owned by root or shared by users, where a vault does not belong.
    if (!sources.FInstalled && MayCreateFilesIn(sources.FProgramFolder))
        return sources.FProgramFolder;
    return sources.FUserDataFolder;
}

DataFolder DecideDataFolder(const DataFolderSources &sources) {
    DataFolder decided{ChooseDataFolder(sources), QString()};
    if (decided.FPath.isEmpty())
        decided.FError = SystemReason(ENOENT); // no home folder to hold the user's data
    else
        decided.FError = CreateFolder(decided.FPath);
    return decided;
}

DataFolderSources ProcessDataFolderSources(const QString &option, const QString &programFolder) {
    return DataFolderSources{
        Absolute(option),
        Absolute(qEnvironmentVariable(DataFolderVariable)),
        programFolder,
        QDir(UserDataHome()).filePath(QStringLiteral("keyhaven")),
        QFileInfo::exists(QDir(programFolder).filePath(QLatin1String(InstalledMarkerFileName))),
    };
}

QString ExecutableFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
