// A vault shared with other computers through a synced folder: the common version that
// merges start from, the watch on the vault's folder, and what another computer wrote
// put into the table without moving the user's view of it.
#include "uMainForm.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "MergeReportText.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TFindField.h"
#include "TQuestionDialog.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TVaultWriter.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <limits>

namespace {

// How long the folder must stay quiet before the window looks at it.
constexpr int FolderSettleMilliseconds = 300;

} // namespace

void TMainForm::KeepBase(const TEntryList &entries) {
    WipeBase();
    // The passwords are shared with the table, not copied: a text still shared is only
    // let go by the holder that wipes it, and the last holder's wipe reaches its memory.
    FBase = entries;
}

void TMainForm::WipeBase() {
    WipePasswords(FBase);
    FBase.clear();
}

void TMainForm::ShowEntriesKeepingView(const TEntryList &entries) {
    const int col = grdEntries->Col();
    const int row = grdEntries->Row();
    const QString site = FEntries.Cell(TEntryTable::NameColumn, row);
    const QString login = FEntries.Cell(TEntryTable::LoginColumn, row);
    TEntryList shown = entries;
    FEntries.ReplaceEntries(shown); // wipes shown's passwords, which the table now holds
    if (FSortedByUser)
        FEntries.SortEntries();
    if (!FTableArea->Band().FindField()->text().isEmpty())
        FEntries.SetFindText(FTableArea->Band().FindField()->text(), -1);
    int focusRow = std::min(row, FEntries.LastFocusRow());
    for (int candidate = TEntryTable::FixedRows; candidate <= FEntries.LastEditableRow(); ++candidate) {
        if (FEntries.RowHasData(candidate) && FEntries.Cell(TEntryTable::NameColumn, candidate) == site &&
            FEntries.Cell(TEntryTable::LoginColumn, candidate) == login) {
            focusRow = candidate;
            break;
        }
    }
    grdEntries->FocusColumnThenRow(col, focusRow);
    ClampGridTopRow();
    grdEntries->KeepFocusInEditableRows();
    grdEntries->update();
    FTableArea->RefreshBand();
}

void TMainForm::WatchVaultFolder() {
    FFolderSettle = new QTimer(this);
    FFolderSettle->setSingleShot(true);
    FFolderSettle->setInterval(FolderSettleMilliseconds);
    connect(FFolderSettle, &QTimer::timeout, this, &TMainForm::VaultFolderChanged);
    FFolderWatch = new QFileSystemWatcher(this);
    // The folder the vault's links lead to, where the sync tool writes.
    const QFileInfo vault(FVault->VaultPath());
    const QString target = vault.isSymLink() ? vault.symLinkTarget() : vault.absoluteFilePath();
    FFolderWatch->addPath(QFileInfo(target).absolutePath());
    connect(FFolderWatch, &QFileSystemWatcher::directoryChanged, FFolderSettle, qOverload<>(&QTimer::start));
    connect(&FTableArea->Band(), &TTableBand::pendingCommandChosen, this, &TMainForm::OpenWithOtherPassphrase);
    // The first look, for copies that arrived while the window was closed, once it shows.
    FFolderSettle->start();
}

void TMainForm::VaultFolderChanged() {
    // A locked window holds no passphrase to read with.
    if (!isVisible())
        return;
    // Typing not saved yet: the next save merges.
    if (FTableArea->HasUnsavedChanges() || FEntryEditor->HasPendingEdit())
        return;
    // A dialog, an open editor or a write of the vault: the table or the vault is in use;
    // look again once it is free.
    if (QApplication::activeModalWidget() || grdEntries->EditorOpen() || FWriter->Writing()) {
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

void TMainForm::ReloadChangedVault() {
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
    FTableArea->Band().ShowNote(Translate(QStringLiteral("updatedFromDisk")));
}

void TMainForm::ShowVaultEntries(const TEntryList &entries) {
    KeepBase(entries);
    ShowEntriesKeepingView(entries);
    // The user's sort may order them otherwise than the file: that order is not saved yet.
    TEntryList shown = FEntries.Entries();
    ScopedPasswordsWipe wipeShown(shown);
    if (!FVault->IsModified(shown))
        FTableArea->SetSavedVersion(FEntries.ContentVersion());
    FTableArea->RefreshBand();
}

void TMainForm::TakeInConflictCopies() {
    const QStringList copies = FindConflictCopies(FVault->VaultPath());
    // Copies already found not to open are not tried again with each change in the folder.
    if (copies == FUnopenedCopies)
        return;
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    ConflictCopiesMerged outcome;
    QString errorText;
    if (!MergeConflictCopies(*FVault, entries, outcome, errorText)) {
        FTableArea->Band().ShowNote(errorText);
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
        FTableArea->Band().ShowNote(merged);
    else
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), MergeReportText(merged, outcome.Report));
}

void TMainForm::ShowUnopenedCopies(const QStringList &paths) {
    FUnopenedCopies = paths;
    ShowPendingOffer();
}

void TMainForm::NoteVaultUnopened() {
    FUnopenedVault = VaultFingerprint::Take(FVault->VaultPath());
    ShowPendingOffer();
}

bool TMainForm::OpenConflictCopyInstead(TEntryList &entries) const {
    for (const QString &copy : FindConflictCopies(FVault->VaultPath())) {
        QString reason;
        if (FVault->OpenOtherEntries(copy, entries, reason))
            return true;
    }
    return false;
}

void TMainForm::ShowPendingOffer() {
    QStringList texts;
    if (FUnopenedVault)
        texts << Translate(QStringLiteral("vaultUnopened"));
    if (!FUnopenedCopies.isEmpty()) {
        QStringList names;
        for (const QString &path : std::as_const(FUnopenedCopies))
            names << QFileInfo(path).fileName();
        texts << Translate(QStringLiteral("copyUnopened")) + u' ' + names.join(QStringLiteral(", "));
    }
    FTableArea->Band().ShowPending(texts.join(QStringLiteral(" ")), Translate(QStringLiteral("openOtherPassphrase")));
}

void TMainForm::OpenWithOtherPassphrase() {
    NoteActivity();
    CommitPendingEdit();
    const QString &vaultPath = FVault->VaultPath();
    // The copies alone go into the vault as it is on disk: the window's changes are saved
    // first. A vault under the other passphrase takes them in by the merge below.
    const bool vaultWaits = FUnopenedVault.has_value();
    if (!vaultWaits && FTableArea->HasUnsavedChanges() && SaveTable() != TSaveOutcome::Saved)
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
    FTableArea->NoteSaved(FEntries.ContentVersion());
    ShowUnopenedCopies(unopened);
    if (!failures.isEmpty())
        ShowMessageDialog(caption, failures.join(u'\n'));
}
