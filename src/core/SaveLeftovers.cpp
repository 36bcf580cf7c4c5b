// Naming the temporary files of a save, and removing those an interrupted save left.
#include "SaveLeftovers.h"

#include <QByteArrayList>

#include <algorithm>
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

} // namespace

QByteArray SaveTemporaryTemplate(const QByteArray &name) {
    return SavePrefix(name) + RandomPart;
}

void RemoveSaveLeftovers(const QByteArray &folder, const QByteArray &name) {
    DIR *listing = opendir(folder.constData());
    if (!listing)
        return;
    // The whole listing first: removing entries while reading may skip others.
    const QByteArray prefix = SavePrefix(name);
    QByteArrayList leftovers;
    while (const dirent *entry = readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        if (IsSaveLeftover(entryName, prefix))
            leftovers.append(entryName);
    }
    const int folderDescriptor = dirfd(listing);
    for (const QByteArray &leftover : leftovers) {
        // Only files of a save's own making: a folder or link of that name is not ours.
        struct stat info {};
        if (fstatat(folderDescriptor, leftover.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            unlinkat(folderDescriptor, leftover.constData(), 0);
    }
    closedir(listing);
}
