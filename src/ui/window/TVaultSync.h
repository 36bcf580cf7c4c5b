// A vault shared with other computers through a synced folder: the common version that
// merges start from, the watch on the vault's folder, what another computer wrote taken
// into the table while nothing is unsaved or merged with the window's own at its next
// write, conflict copies that sync tools leave beside the vault, and the band's offer
// for files under another passphrase. The window answers through THost.
#pragma once

#include "EntryListMerge.h"
#include "TSaveOutcome.h"
#include "VaultFingerprint.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;
class QWidget;
class TAutoLock;
class TEntryGrid;
class TEntryTable;
class TOpenVault;
class TTableBand;

class TVaultSync : public QObject {
    Q_OBJECT
public:
    // What the window does for the piece.
    struct THost {
        // Typing or an edit not in the vault yet.
        std::function<bool()> Unsaved;
        std::function<void()> CommitEdit;
        // The window's Save: the open edit committed, the table tidied, the vault written.
        std::function<TSaveOutcome()> Save;
        // Puts entries into the table in place of its own, keeping the focused entry, the
        // sort and the find text.
        std::function<void(const TEntryList &)> ShowEntries;
        // The table as it stands is what the vault holds, without telling the user.
        std::function<void()> MarkTableSaved;
        std::function<void()> RefreshBand;
        // The table as it stands was just written: the band says "Saved".
        std::function<void()> NoteSaved;
    };

    // A child of window, which shows the entries of table in grid; band shows what came in
    // and holds the offer; the offer's command is user activity for autoLock.
    TVaultSync(QWidget *window, TOpenVault *vault, const TEntryTable &table, const TEntryGrid *grid, TTableBand *band,
               TAutoLock *autoLock, THost host);

    // The entries as this window loaded or last wrote them: the common version for merges.
    void KeepBase(const TEntryList &entries);
    void WipeBase();
    // Watches the vault's folder, and looks once for copies that arrived while the window
    // was closed.
    void Watch();
    // While the window writes the vault (on another thread), a settled change of the folder
    // waits: it is looked at once the write is over.
    void SetWriting(bool writing);

    // When the vault changed on disk since this window read or wrote it (another computer
    // synced, another program saved): entries become what is on disk merged with them
    // against the base, or stay as they are where the user chose to replace the disk's.
    // Saved when the write may go ahead, merged telling whether entries changed; a failure
    // to read the disk's vault was shown.
    TSaveOutcome MergeWithDisk(TEntryList &entries, EntryMergeReport &report, bool &merged);
    // After a write of entries that MergeWithDisk merged: the table shows them as saved
    // and the user learns what the other side brought.
    void ShowMergedSave(const TEntryList &entries, const EntryMergeReport &report);

    // At start-up, when the vault does not open with the passphrase typed: the entries of
    // the first conflict copy beside it that does; false when none does.
    [[nodiscard]] bool OpenConflictCopyInstead(TEntryList &entries) const;
    // The vault on disk does not open with the passphrase in use (it was changed on
    // another computer): named in the band beside the offer to open it with that one.
    void NoteVaultUnopened();
    // The band's offer as the files that wait for it stand, in the current language.
    void ShowPendingOffer();

private:
    // Once the folder has settled after a change: what is new there comes in.
    void VaultFolderChanged();
    // With nothing unsaved in the window, the vault another computer wrote replaces the
    // table, and the band says so.
    void ReloadChangedVault();
    // Entries the vault now holds, as another program or a merge wrote them, into the
    // table as its saved state and the base.
    void ShowVaultEntries(const TEntryList &entries);
    // With nothing unsaved: the conflict copies beside the vault that open with its
    // passphrase are merged in, written and removed, and the user is told; those that do
    // not open are named in the band, with the offer to open them with another passphrase.
    void TakeInConflictCopies();
    void ShowUnopenedCopies(const QStringList &paths);
    // The offer: the copies that did not open are opened with a passphrase the user types,
    // merged in, and the vault keeps the passphrase the user chooses (by default the one
    // of the newer file); no file under the other one stays.
    void OpenWithOtherPassphrase();

    QWidget *FWindow;
    TOpenVault *FVault;
    const TEntryTable &FEntries;
    const TEntryGrid *FGrid;
    TTableBand *FTableBand;
    TAutoLock *FAutoLock;
    THost FHost;
    // What the vault held when this window last loaded or saved it (see KeepBase).
    TEntryList FBase;
    // Conflict copies beside the vault that its passphrase does not open.
    QStringList FUnopenedCopies;
    // vault.dat as it was when it did not open with the passphrase in use, if it did not.
    std::optional<VaultFingerprint> FUnopenedVault;
    QFileSystemWatcher *FFolderWatch = nullptr;
    // Sync tools write a file in steps: the folder is looked at once they are done.
    QTimer *FFolderSettle;
    bool FWriting = false;
    // The folder settled while the window was writing.
    bool FChangeWhileWriting = false;
};
