// The conflict copies that sync tools leave beside a vault when two computers changed it
// before they synced: whole vaults, each holding what one computer wrote, for a program
// to merge in and remove.
#pragma once

#include <QString>
#include <QStringList>

// Whether fileName is a conflict copy of the file called vaultName (bare names), as
// Syncthing ("vault.sync-conflict-20261215-220447-W623RPV.dat"), Nextcloud and ownCloud
// ("vault (conflicted copy 2026-12-15 220447).dat") and Dropbox ("vault (Ann's conflicted
// copy 2026-12-15).dat") name them. The vault's lock, its step back and the temporary
// files of its saves carry other names and are never taken for one.
[[nodiscard]] bool IsConflictCopyName(const QString &fileName, const QString &vaultName);

// The paths of the conflict copies beside the vault (its links followed) that are regular
// files, by name; none when the folder cannot be read.
[[nodiscard]] QStringList FindConflictCopies(const QString &vaultPath);
