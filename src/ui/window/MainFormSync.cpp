// A vault shared with other computers through a synced folder: the common version that
// merges start from, the watch on the vault's folder, and what another computer wrote
// put into the table without moving the user's view of it.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "TFindField.h"
#include "TTableBand.h"
#include "uLocale.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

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
}

void TMainForm::VaultFolderChanged() {
    // A locked window holds no passphrase to read with.
    if (!isVisible() || !FVault->ChangedOnDisk())
        return;
    // Typing not saved yet: the next save merges.
    if (FEntries.ContentVersion() != FSavedContentVersion || FPendingEditChange)
        return;
    // A dialog or an open editor: the table is in use; look again once it is free.
    if (QApplication::activeModalWidget() || grdEntries->EditorOpen()) {
        FFolderSettle->start();
        return;
    }
    ReloadChangedVault();
}

void TMainForm::ReloadChangedVault() {
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    // A vault that went or no longer opens is left to the next save, which tells why.
    if (!FVault->OpenEntries(entries, errorText))
        return;
    KeepBase(entries);
    ShowEntriesKeepingView(entries);
    // The user's sort may order them otherwise than the file: that order is not saved yet.
    TEntryList shown = FEntries.Entries();
    ScopedPasswordsWipe wipeShown(shown);
    if (!FVault->IsModified(shown))
        FSavedContentVersion = FEntries.ContentVersion();
    RefreshBand();
    FTableBand->ShowNote(Translate(QStringLiteral("updatedFromDisk")));
}
