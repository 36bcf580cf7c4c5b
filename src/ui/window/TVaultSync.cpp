// The shared vault's watch on its folder, the base of merges, and what another computer
// wrote taken in: reloaded while nothing is unsaved, merged at the window's next write,
// conflict copies merged and removed.
#include "TVaultSync.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "MergeReportText.h"
#include "TEntryGrid.h"
#include "TEntryTable.h"
#include "TOpenVault.h"
#include "TQuestionDialog.h"
#include "TTableBand.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

namespace {

// How long the folder must stay quiet before the window looks at it.
constexpr int FolderSettleMilliseconds = 300;

} // namespace

TVaultSync::TVaultSync(QWidget *window, TOpenVault *vault, const TEntryTable &table, const TEntryGrid *grid,
                       TTableBand *band, TAutoLock *autoLock, THost host)
    : QObject(window), FWindow(window), FVault(vault), FEntries(table), FGrid(grid), FTableBand(band),
      FAutoLock(autoLock), FHost(std::move(host)), FFolderSettle(new QTimer(this)) {
    FFolderSettle->setSingleShot(true);
    FFolderSettle->setInterval(FolderSettleMilliseconds);
    connect(FFolderSettle, &QTimer::timeout, this, &TVaultSync::VaultFolderChanged);
    connect(FTableBand, &TTableBand::pendingCommandChosen, this, &TVaultSync::OpenWithOtherPassphrase);
}

void TVaultSync::KeepBase(const TEntryList &entries) {
    WipeBase();
    // The passwords are shared with the table, not copied: a text still shared is only
    // let go by the holder that wipes it, and the last holder's wipe reaches its memory.
    FBase = entries;
}

void TVaultSync::WipeBase() {
    WipePasswords(FBase);
    FBase.clear();
}

void TVaultSync::Watch() {
    FFolderWatch = new QFileSystemWatcher(this);
    // The folder the vault's links lead to, where the sync tool writes: it replaces the
    // file by a rename, which a watch on the file itself would lose.
    const QFileInfo vault(FVault->VaultPath());
    const QString target = vault.isSymLink() ? vault.symLinkTarget() : vault.absoluteFilePath();
    FFolderWatch->addPath(QFileInfo(target).absolutePath());
    connect(FFolderWatch, &QFileSystemWatcher::directoryChanged, FFolderSettle, qOverload<>(&QTimer::start));
    // The first look, for copies that arrived while the window was closed, once it shows.
    FFolderSettle->start();
}

void TVaultSync::SetWriting(bool writing) {
    FWriting = writing;
    if (writing || !FChangeWhileWriting)
        return;
    FChangeWhileWriting = false;
    // The write changed the folder too: it settles again before the look.
    FFolderSettle->start();
}

void TVaultSync::VaultFolderChanged() {
    // The window's own write is not done: what changed is looked at once it is.
    if (FWriting) {
        FChangeWhileWriting = true;
        return;
    }
    // A locked window holds no passphrase to read with.
    if (!FWindow->isVisible())
        return;
    // Typing not saved yet: the next save merges.
    if (FHost.Unsaved())
        return;
    // A dialog or an open editor: the table is in use; look again once it is free.
    if (QApplication::activeModalWidget() || FGrid->EditorOpen()) {
        FFolderSettle->start();
        return;
    }
    // A vault that did not open is tried again only once it changed again.
    const bool tried = FUnopenedVault && FUnopenedVault->Matches(FVault->VaultPath());
    if (FVault->ChangedOnDisk() && !tried)
        ReloadChangedVault();
    if (!FVault->ChangedOnDisk())
        TakeInConflictCopies();
}

void TVaultSync::ReloadChangedVault() {
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    VaultOpenFailure failure = VaultOpenFailure::None;
    // A vault that went or is damaged is left to the next save, which tells why.
    if (!FVault->OpenEntries(entries, errorText, &failure)) {
        if (failure == VaultOpenFailure::MacMismatch)
            NoteVaultUnopened();
        return;
    }
    if (FUnopenedVault) {
        FUnopenedVault.reset();
        ShowPendingOffer();
    }
    ShowVaultEntries(entries);
    FTableBand->ShowNote(Translate(QStringLiteral("updatedFromDisk")));
}

void TVaultSync::ShowVaultEntries(const TEntryList &entries) {
    KeepBase(entries);
    FHost.ShowEntries(entries);
    // The user's sort may order them otherwise than the file: that order is not saved yet.
    TEntryList shown = FEntries.Entries();
    ScopedPasswordsWipe wipeShown(shown);
    if (!FVault->IsModified(shown))
        FHost.MarkTableSaved();
    FHost.RefreshBand();
}

void TVaultSync::TakeInConflictCopies() {
    const QStringList copies = FindConflictCopies(FVault->VaultPath());
    // Copies already found not to open are not tried again with each change in the folder.
    if (copies == FUnopenedCopies)
        return;
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    ConflictCopiesMerged outcome;
    QString errorText;
    if (!MergeConflictCopies(*FVault, entries, outcome, errorText)) {
        FTableBand->ShowNote(errorText);
        return;
    }
    QStringList unopened;
    for (const auto &[path, reason] : outcome.Unopened)
        unopened << path;
    ShowUnopenedCopies(unopened);
    if (outcome.Merged.isEmpty())
        return;
    ShowVaultEntries(entries);
    const QString merged = Translate(QStringLiteral("copiesMerged"));
    if (outcome.Report.KeptTwice.isEmpty())
        FTableBand->ShowNote(merged);
    else
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), MergeReportText(merged, outcome.Report));
}

TSaveOutcome TVaultSync::MergeWithDisk(TEntryList &entries, EntryMergeReport &report, bool &merged) {
    const QString &path = FVault->VaultPath();
    // A question is open for as long as the user takes: should the file change again
    // meanwhile, the merge starts over with what is there then.
    for (;;) {
        const VaultFingerprint onDisk = VaultFingerprint::Take(path);
        TEntryList other;
        ScopedPasswordsWipe wipeOther(other);
        QString errorText;
        VaultOpenFailure failure = VaultOpenFailure::None;
        if (!FVault->OpenOtherEntries(path, other, errorText, &failure)) {
            if (failure == VaultOpenFailure::Missing) {
                // Nothing on disk to lose: the window's entries make the vault again.
                FVault->AdoptDiskState();
                return TSaveOutcome::Saved;
            }
            if (failure != VaultOpenFailure::MacMismatch) {
                ShowMessageDialog(Translate(QStringLiteral("appTitle")), QStringLiteral("Save error: ") + errorText);
                return TSaveOutcome::Failed;
            }
            // Changed on another computer under another passphrase: the band's offer takes
            // it in once the user gives that passphrase.
            NoteVaultUnopened();
            ShowMessageDialog(Translate(QStringLiteral("appTitle")), Translate(QStringLiteral("vaultOtherPassphrase")));
            return TSaveOutcome::Failed;
        }
        EntryMergeReport found;
        TEntryList result = MergeEntryLists(&FBase, entries, other, &found);
        ScopedPasswordsWipe wipeResult(result);
        constexpr int Merge = 0;
        constexpr int Replace = 1;
        constexpr int Cancel = 2;
        const int answer =
            found.KeptTwice.isEmpty()
                ? Merge
                : ShowQuestionDialog(Translate(QStringLiteral("appTitle")),
                                     Translate(QStringLiteral("mergeKeepsTwice")),
                                     {Translate(QStringLiteral("merge")), Translate(QStringLiteral("replace")),
                                      Translate(QStringLiteral("cancel"))},
                                     Cancel, Merge);
        if (answer == Cancel)
            return TSaveOutcome::Cancelled;
        if (!onDisk.Matches(path))
            continue;
        FVault->AdoptDiskState();
        if (answer == Replace)
            return TSaveOutcome::Saved;
        std::swap(entries, result);
        report = found;
        merged = true;
        return TSaveOutcome::Saved;
    }
}

void TVaultSync::ShowMergedSave(const TEntryList &entries, const EntryMergeReport &report) {
    FHost.ShowEntries(entries);
    FHost.NoteSaved();
    if (!report.IsEmpty())
        ShowMessageDialog(Translate(QStringLiteral("appTitle")),
                          MergeReportText(Translate(QStringLiteral("mergedWithDisk")), report));
}
