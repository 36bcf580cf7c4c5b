// The shared vault's watch on its folder, the base of merges, and what another computer
// wrote taken in: reloaded while nothing is unsaved, merged at the window's next write,
// conflict copies merged and removed.
// Its files under another passphrase (the vault itself, or conflict copies that sync tools
// left beside it): named in the band with the offer to open them, and the offer's
// command, which merges them in under the passphrase the user keeps.
#include "TVaultSync.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "MergeReportText.h"
#include "TAutoLock.h"
#include "TEntryGrid.h"
#include "TEntryTable.h"
#include "TOpenVault.h"
#include "TQuestionDialog.h"
#include "TTableBand.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>
#include <limits>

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

void TVaultSync::ShowUnopenedCopies(const QStringList &paths) {
    FUnopenedCopies = paths;
    ShowPendingOffer();
}

void TVaultSync::NoteVaultUnopened() {
    FUnopenedVault = VaultFingerprint::Take(FVault->VaultPath());
    ShowPendingOffer();
}

bool TVaultSync::OpenConflictCopyInstead(TEntryList &entries) const {
    for (const QString &copy : FindConflictCopies(FVault->VaultPath())) {
        QString reason;
        if (FVault->OpenOtherEntries(copy, entries, reason))
            return true;
    }
    return false;
}

void TVaultSync::ShowPendingOffer() {
    QStringList texts;
    if (FUnopenedVault)
        texts << Translate(QStringLiteral("vaultUnopened"));
    if (!FUnopenedCopies.isEmpty()) {
        QStringList names;
        for (const QString &path : std::as_const(FUnopenedCopies))
            names << QFileInfo(path).fileName();
        texts << Translate(QStringLiteral("copyUnopened")) + u' ' + names.join(QStringLiteral(", "));
    }
    FTableBand->ShowPending(texts.join(QStringLiteral(" ")), Translate(QStringLiteral("openOtherPassphrase")));
}

void TVaultSync::OpenWithOtherPassphrase() {
    FAutoLock->Note();
    FHost.CommitEdit();
    const QString &vaultPath = FVault->VaultPath();
    // The copies alone go into the vault as it is on disk: the window's changes are saved
    // first. A vault under the other passphrase takes them in by the merge below.
    const bool vaultWaits = FUnopenedVault.has_value();
    if (!vaultWaits && FHost.Unsaved() && FHost.Save() != TSaveOutcome::Saved)
        return;
    const QString caption = Translate(QStringLiteral("openOtherPassphrase"));
    QString passphrase;
    if (!ShowInputDialog(caption, Translate(QStringLiteral("enterOtherPassphrase")), passphrase, true))
        return;
    // Every conflict copy under either passphrase goes in, so that none stays behind.
    std::vector<MergeSource> sources;
    QStringList unopened;
    qint64 newestOther = std::numeric_limits<qint64>::min();
    for (const QString &path : FindConflictCopies(vaultPath)) {
        MergeSource source(path);
        QString reason;
        if (FVault->OpenOtherEntries(path, source.Entries, reason)) {
            sources.push_back(std::move(source));
        } else if (VaultSession(path).OpenEntries(passphrase, source.Entries, reason)) {
            newestOther = std::max(newestOther, QFileInfo(path).lastModified().toMSecsSinceEpoch());
            sources.push_back(std::move(source));
        } else {
            unopened << path;
        }
    }
    const VaultFingerprint onDisk = VaultFingerprint::Take(vaultPath);
    TEntryList disk;
    ScopedPasswordsWipe wipeDisk(disk);
    QString reason;
    const bool vaultOpened = vaultWaits && VaultSession(vaultPath).OpenEntries(passphrase, disk, reason);
    // A vault that waits must come in first: writing without it would lose it.
    if (vaultWaits ? !vaultOpened : newestOther == std::numeric_limits<qint64>::min()) {
        WipeText(passphrase);
        ShowMessageDialog(caption, Translate(QStringLiteral("wrongCurrentMaster")));
        return;
    }
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    EntryMergeReport report;
    if (vaultOpened) {
        TEntryList withDisk = MergeEntryLists(&FBase, entries, disk, &report);
        std::swap(entries, withDisk);
        WipePasswords(withDisk);
    }
    TEntryList merged = MergeSources(entries, sources, report);
    ScopedPasswordsWipe wipeMerged(merged);
    // The passphrase of the vault written last is the one its owner last chose: a vault
    // on disk under the other passphrase replaced the one this window read.
    constexpr int KeepThis = 0;
    constexpr int KeepOther = 1;
    constexpr int Cancel = 2;
    const bool otherIsNewer = vaultOpened || newestOther > QFileInfo(vaultPath).lastModified().toMSecsSinceEpoch();
    const int answer =
        ShowQuestionDialog(caption, MergeReportText(Translate(QStringLiteral("otherPassphraseMerge")), report),
                           {Translate(QStringLiteral("keepThisPassphrase")),
                            Translate(QStringLiteral("keepOtherPassphrase")), Translate(QStringLiteral("cancel"))},
                           Cancel, otherIsNewer ? KeepOther : KeepThis);
    if (answer == Cancel || (vaultWaits && !onDisk.Matches(vaultPath))) {
        WipeText(passphrase);
        return;
    }
    if (vaultWaits)
        FVault->AdoptDiskState();
    QString errorText;
    // Over a vault under the other passphrase no step back is kept: it would be one.
    const bool written = answer == KeepOther ? FVault->ChangePassphrase(passphrase, merged, errorText)
                         : vaultWaits        ? FVault->SaveEntriesWithoutStepBack(merged, errorText)
                                             : FVault->SaveEntries(merged, errorText);
    WipeText(passphrase);
    if (!written) {
        ShowMessageDialog(caption, QStringLiteral("Save error: ") + errorText);
        return;
    }
    // The merged copies go, and with them every file under the passphrase not kept: the
    // step back under the old one went with the change of passphrase.
    const QStringList failures = RemoveMergedCopies(vaultPath, sources);
    FUnopenedVault.reset();
    ShowVaultEntries(merged);
    FHost.NoteSaved();
    ShowUnopenedCopies(unopened);
    if (!failures.isEmpty())
        ShowMessageDialog(caption, failures.join(u'\n'));
}
