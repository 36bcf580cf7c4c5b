// Finding the conflict copies of sync tools beside a vault.
#include "ConflictCopies.h"

#include "RegularFile.h"
#include "ResolveSymlinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

bool IsConflictCopyName(const QString &fileName, const QString &vaultName) {
    // The tools put their mark between the name and its last extension.
    const qsizetype dot = vaultName.lastIndexOf(u'.');
    const bool hasExtension = dot > 0;
    const QString stem = QRegularExpression::escape(hasExtension ? vaultName.left(dot) : vaultName);
    const QString extension = hasExtension ? QRegularExpression::escape(vaultName.mid(dot)) : QString();
    static const QString SyncthingMark = QStringLiteral(R"(\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7})");
    // "(conflicted copy DATE TIME)" or Dropbox's "(WHO's conflicted copy DATE)".
    static const QString ConflictedCopyMark = QStringLiteral(R"( \((?:[^()/]+ )?conflicted copy [^()/]+\))");
    const QRegularExpression pattern(u'^' + stem + QStringLiteral("(?:") + SyncthingMark + u'|' + ConflictedCopyMark +
                                     u')' + extension + u'$');
    return pattern.match(fileName).hasMatch();
}

QStringList FindConflictCopies(const QString &vaultPath) {
    QString reason;
    const QFileInfo vault(ResolveSymlinks(vaultPath, reason).value_or(vaultPath));
    const QDir folder = vault.absoluteDir();
    QStringList copies;
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!IsConflictCopyName(name, vault.fileName()))
            continue;
        const QString path = folder.filePath(name);
        struct stat node {};
        // A link is no copy a sync tool made; removing it after a merge would not remove
        // what it names.
        if (lstat(QFile::encodeName(path).constData(), &node) == 0 && NonRegularFileReason(node.st_mode).isEmpty())
            copies.append(path);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}
