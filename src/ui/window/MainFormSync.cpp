// A vault shared with other computers through a synced folder: the common version that
// merges start from, the watch on the vault's folder, and what another computer wrote
// put into the table without moving the user's view of it.
#include "uMainForm.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "MergeReportText.h"
#include "TEntryGrid.h"
#include "TFindField.h"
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

#include <limits>

namespace {

// How long the folder must stay quiet before the window looks at it.
constexpr int FolderSettleMilliseconds = 300;

} // namespace

void TMainForm::KeepBase(const TEntryList &entries) {
    WipeBase();
    FBase = entries;
    // Copies of their own, which WipeBase can reach whatever happens to entries.
    for (TRowData &entry : FBase)
        entry.Password.detach();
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
    if (FTableBand && !FTableBand->FindField()->text().isEmpty())
        FEntries.SetFindText(FTableBand->FindField()->text(), -1);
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
    ClampGridFocus();
    grdEntries->update();
    RefreshBand();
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
    connect(FTableBand, &TTableBand::pendingCommandChosen, this, &TMainForm::OpenWithOtherPassphrase);
    // The first look, for copies that arrived while the window was closed, once it shows.
    FFolderSettle->start();
}

void TMainForm::VaultFolderChanged() {
    // A locked window holds no passphrase to read with.
    if (!isVisible())
        return;
    // Typing not saved yet: the next save merges.
    if (FEntries.ContentVersion() != FSavedContentVersion || FPendingEditChange)
        return;
    // A dialog or an open editor: the table is in use; look again once it is free.
    if (QApplication::activeModalWidget() || grdEntries->EditorOpen()) {
        FFolderSettle->start();
        return;
    }
    if (FVault->ChangedOnDisk())
        ReloadChangedVault();
    if (!FVault->ChangedOnDisk())
        TakeInConflictCopies();
}

void TMainForm::ReloadChangedVault() {
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    // A vault that went or no longer opens is left to the next save, which tells why.
    if (!FVault->OpenEntries(entries, errorText))
        return;
    ShowVaultEntries(entries);
    FTableBand->ShowNote(Translate(QStringLiteral("updatedFromDisk")));
}

void TMainForm::ShowVaultEntries(const TEntryList &entries) {
    KeepBase(entries);
    ShowEntriesKeepingView(entries);
    // The user's sort may order them otherwise than the file: that order is not saved yet.
    TEntryList shown = FEntries.Entries();
    ScopedPasswordsWipe wipeShown(shown);
    if (!FVault->IsModified(shown))
        FSavedContentVersion = FEntries.ContentVersion();
    RefreshBand();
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

void TMainForm::ShowUnopenedCopies(const QStringList &paths) {
    FUnopenedCopies = paths;
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    FTableBand->ShowPending(paths.isEmpty()
                                ? QString()
                                : Translate(QStringLiteral("copyUnopened")) + u' ' + names.join(QStringLiteral(", ")),
                            Translate(QStringLiteral("openOtherPassphrase")));
}

void TMainForm::OpenWithOtherPassphrase() {
    NoteActivity();
    // The copies go into the vault as it is on disk: the window's changes are saved first.
    CommitPendingEdit();
    if (FEntries.ContentVersion() != FSavedContentVersion && SaveTable() != TSaveOutcome::Saved)
        return;
    const QString caption = Translate(QStringLiteral("openOtherPassphrase"));
    QString passphrase;
    if (!ShowInputDialog(caption, Translate(QStringLiteral("enterOtherPassphrase")), passphrase, true))
        return;
    std::vector<MergeSource> sources;
    QStringList unopened;
    qint64 newestCopy = std::numeric_limits<qint64>::min();
    for (const QString &path : std::as_const(FUnopenedCopies)) {
        MergeSource source(path);
        QString reason;
        if (!VaultSession(path).OpenEntries(passphrase, source.Entries, reason)) {
            unopened << path;
            continue;
        }
        newestCopy = std::max(newestCopy, QFileInfo(path).lastModified().toMSecsSinceEpoch());
        sources.push_back(std::move(source));
    }
    if (sources.empty()) {
        WipeText(passphrase);
        ShowMessageDialog(caption, Translate(QStringLiteral("wrongCurrentMaster")));
        return;
    }
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    EntryMergeReport report;
    TEntryList merged = MergeSources(entries, sources, report);
    ScopedPasswordsWipe wipeMerged(merged);
    // The passphrase of the vault written last is the one its owner last chose.
    constexpr int KeepThis = 0;
    constexpr int KeepOther = 1;
    constexpr int Cancel = 2;
    const bool copyIsNewer = newestCopy > QFileInfo(FVault->VaultPath()).lastModified().toMSecsSinceEpoch();
    const int answer =
        ShowQuestionDialog(caption, MergeReportText(Translate(QStringLiteral("otherPassphraseMerge")), report),
                           {Translate(QStringLiteral("keepThisPassphrase")),
                            Translate(QStringLiteral("keepOtherPassphrase")), Translate(QStringLiteral("cancel"))},
                           Cancel, copyIsNewer ? KeepOther : KeepThis);
    QString errorText;
    const bool written = answer == KeepThis    ? FVault->SaveEntries(merged, errorText)
                         : answer == KeepOther ? FVault->ChangePassphrase(passphrase, merged, errorText)
                                               : false;
    WipeText(passphrase);
    if (answer == Cancel)
        return;
    if (!written) {
        ShowMessageDialog(caption, QStringLiteral("Save error: ") + errorText);
        return;
    }
    // The merged copies go, and with them every file under the passphrase not kept: the
    // step back under the old one went with the change of passphrase.
    const QStringList failures = RemoveMergedCopies(FVault->VaultPath(), sources);
    ShowVaultEntries(merged);
    NoteSaved();
    ShowUnopenedCopies(unopened);
    if (!failures.isEmpty())
        ShowMessageDialog(caption, failures.join(u'\n'));
}
