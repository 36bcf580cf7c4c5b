// Naming the temporary files of a save, and removing those an interrupted save left.
#include "SaveLeftovers.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray SaveMarker = ".keyhaven-save-";
const QByteArray RandomPart = "XXXXXX";

QByteArray SavePrefix(const QByteArray &name) {
    return '.' + name + SaveMarker;
}

bool IsRandomCharacter(char c) {
    // mkstemp draws its characters from ASCII letters and digits.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsSaveLeftover(const QByteArray &entry, const QByteArray &prefix) {
    if (entry.size() != prefix.size() + RandomPart.size() || !entry.startsWith(prefix))
        return false;
    const QByteArray random = entry.mid(prefix.size());
    return std::all_of(random.begin(), random.end(), IsRandomCharacter);
}

QString CannotRemoveText(const QByteArray &path, int error) {
    return QStringLiteral("Cannot remove \"%1\", left by an interrupted save: %2")
        .arg(QFile::decodeName(path), qt_error_string(error));
}

} // namespace

QByteArray SaveTemporaryTemplate(const QByteArray &name) {
    return SavePrefix(name) + RandomPart;
}

QString RemoveSaveLeftovers(const QByteArray &folder, const QByteArray &name) {
    DIR *listing = opendir(folder.constData());
    if (!listing)
        return QStringLiteral("Cannot list the folder \"%1\": %2")
            .arg(QFile::decodeName(folder), qt_error_string(errno));
    // The whole listing first: removing entries while reading may skip others.
    const QByteArray prefix = SavePrefix(name);
    QByteArrayList leftovers;
    while (const dirent *entry = readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        if (IsSaveLeftover(entryName, prefix))
            leftovers.append(entryName);
    }
    const int folderDescriptor = dirfd(listing);
    QString stays;
    for (const QByteArray &leftover : leftovers) {
        // Only files of a save's own making: a folder or link of that name is not ours.
        struct stat info {};
        if (fstatat(folderDescriptor, leftover.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlinkat(folderDescriptor, leftover.constData(), 0) != 0 && errno != ENOENT && stays.isEmpty())
            stays = CannotRemoveText(folder + '/' + leftover, errno);
    }
    closedir(listing);
    return stays;
}
