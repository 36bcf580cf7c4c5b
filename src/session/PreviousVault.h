// One step back: the vault a save replaces stays as "<vault>.previous" beside the vault
// (its links followed). The old vault is taken as a hard link under a temporary name
// before the save and put in place only once the new vault is on the disk, so a failed
// save never costs the older step back. Where the file system refuses hard links (FAT,
// some shares) the old bytes are kept in memory and written by the atomic writer.
#pragma once

#include <QByteArray>
#include <QString>

class PreviousVault {
public:
    // Takes hold of the vault as it is now; nothing is kept when there is none.
    explicit PreviousVault(const QString &vaultPath);
    // Drops what was taken unless Commit put it in place.
    ~PreviousVault();
    PreviousVault(const PreviousVault &) = delete;
    PreviousVault &operator=(const PreviousVault &) = delete;

    // Puts the old vault in place as the step back, after a successful save, and removes
    // the sync tools' conflict copies of the step back: the step backs of other computers.
    // The save has succeeded either way: a failure here is reported on standard error only.
    void Commit();

    // For a change of passphrase, before the new vault is written: removes every file
    // beside the vault that may open with the old passphrase (the step back, its conflict
    // copies, and what interrupted saves of the step back and of the vault itself left), then syncs the
    // folder, so that no kill or power cut during the change leaves one behind. False,
    // with the reason, when one stays.
    [[nodiscard]] static bool Remove(const QString &vaultPath, QString &errorText);

private:
    void RemoveStepBackCopiesOrWarn() const;

    QByteArray FFolder;
    QByteArray FName; // of the step back
    QByteArray FLink; // the temporary hard link, when one was taken
    QByteArray FCopy; // the old bytes, where no link could be taken
    bool FHeld = false;
};
