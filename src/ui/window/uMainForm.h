// The program's one window. It owns the program's state: the master passphrase, the file
// paths, the entry table and the settings, and it places its pieces (window frame, card
// with the logo, toolbar, language selector, table area with the entry grid and its band,
// grid edit session, cell menu) and answers them. Creating it runs the whole start-up
// (settings, language, passphrase, unlock); it is shown only when StartupOk. Its methods
// are spread over files by concern (MainForm<Concern>.cpp): surface, layout, language,
// keyboard, grid, cell menu (with copying), lifecycle, lock, passphrase, vault, sync and
// settings.
#pragma once

#include "EntryListMerge.h"
#include "TAutoLock.h"
#include "TEntryTable.h"
#include "TOpenVault.h"
#include "VaultFingerprint.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCloseEvent;
class QFileSystemWatcher;
class QTimer;
class QKeyEvent;
class QPixmap;
class TCanvas;
class TCardBackdrop;
class TCellMenu;
class TEntryEditor;
class TEntryGrid;
class TLanguageSelector;
class TClipboardGuard;
class TPanel;
class TPopupList;
class TTableArea;
class TToolbar;
class TVaultWriter;
class TWindowFrame;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    using TClock = TAutoLock::TClock;

    static constexpr int DesignWidth = 1240;
    static constexpr int DesignHeight = 620;
    static constexpr int MinimumWidth = 900;
    static constexpr int MinimumHeight = 540;

    // Runs the start-up with the program's own files in appDir and the user's (vault,
    // settings) in dataDir, an existing folder. Failures are reported to the user here;
    // afterwards StartupOk tells whether the window may be shown.
    TMainForm(const QString &appDir, const QString &dataDir, TClock clock = {});
    ~TMainForm() override;

    // How the start-up ended, for the program's exit status.
    enum class TStartupOutcome {
        Opened,     // the window may be shown
        Cancelled,  // the user cancelled the passphrase prompt
        VaultInUse, // another program has the vault open
        Failed,     // a wrong passphrase, an unusable vault or passphrase, an unexpected failure
    };

    [[nodiscard]] bool StartupOk() const { return FStartupOutcome == TStartupOutcome::Opened; }
    [[nodiscard]] TStartupOutcome StartupOutcome() const { return FStartupOutcome; }

    // The auto-lock, for the end-to-end tests' shorter period and for tests that drive it.
    [[nodiscard]] TAutoLock &AutoLock() { return *FAutoLock; }

    // Toolbar commands, also driven by the tests.
    void btnSaveClick();
    void btnDeleteClick();
    void btnChangeMasterClick();
    void btnLockClick();
    void btnAboutClick();

    // Leaves any cell editing and commits the edit's pending change (TEntryEditor).
    void CommitPendingEdit();

    [[nodiscard]] TEntryTable &Entries() { return FEntries; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Closing (Lock and the auto-lock close too) clears a password copied from the grid.
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Key preview, the record of clicks, the presses routed to FormMouseDown and the
    // window frame's own pointer handling.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lifecycle, passphrase, vault and settings.
    void FormCreate();
    void FormDestroy();
    // False when another program has the vault open, or something other than a regular
    // file has the lock file's name; that was shown to the user.
    [[nodiscard]] bool TakeVaultLock();
    [[nodiscard]] bool PromptMasterPassword();
    [[nodiscard]] bool UnlockVault();
    bool ChangeMasterPassword();
    enum class TSaveOutcome { Saved, Failed, Cancelled };
    // When the vault changed on disk since this window read or wrote it (another computer
    // synced, another program saved): entries become what is on disk merged with them
    // against the base, or stay as they are where the user chose to replace the disk's.
    // Saved when the write may go ahead, merged telling whether entries changed; a failure
    // to read the disk's vault was shown.
    TSaveOutcome MergeWithDisk(TEntryList &entries, EntryMergeReport &report, bool &merged);
    // After a write of entries that MergeWithDisk merged: the table shows them as saved
    // and the user learns what the other side brought.
    void ShowMergedSave(const TEntryList &entries, const EntryMergeReport &report);
    TSaveOutcome SaveVault();
    // Save's steps: the open edit committed, the table tidied, the vault written.
    TSaveOutcome SaveTable();
    // Asks about changes the vault file does not hold yet; true when the window may close.
    [[nodiscard]] bool ConfirmCloseWithChanges();
    void TidyTable();
    void ClearStatus();
    void NoteActivity();
    void CloseForAutoLock();
    void LoadSettings();
    void SaveSettings();

    // A vault shared with other computers.
    // The entries as this window loaded or last wrote them: the common version for merges.
    void KeepBase(const TEntryList &entries);
    void WipeBase();
    // Puts entries into the table in place of its own, keeping the focused entry, the sort
    // and the find text.
    void ShowEntriesKeepingView(const TEntryList &entries);
    // Watches the vault's folder: a sync tool replaces the file by a rename, which a watch
    // on the file itself would lose.
    void WatchVaultFolder();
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
    // The vault on disk does not open with the passphrase in use (it was changed on
    // another computer): named in the band beside the same offer.
    void NoteVaultUnopened();
    // The band's offer as the files that wait for it stand.
    void ShowPendingOffer();
    // At start-up, when the vault does not open with the passphrase typed: the entries of
    // the first conflict copy beside it that does; false when none does.
    [[nodiscard]] bool OpenConflictCopyInstead(TEntryList &entries) const;
    // The offer: the copies that did not open are opened with a passphrase the user types,
    // merged in, and the vault keeps the passphrase the user chooses (by default the one
    // of the newer file); no file under the other one stays.
    void OpenWithOtherPassphrase();
    // The last write of settings.ini: a failure is told in the program's own dialog while
    // the window shows, on standard error once it has gone (or never showed).
    void SaveSettingsAtEnd(bool windowShows);

    // Surface and look.
    // The window's controls, the logo read before the passphrase was asked among them.
    void BuildSurface(const QPixmap &logo);
    // The window's icon and title rule, before any dialog shows.
    void ApplyWindowLook();
    // The theme on the window and its controls, once they are built.
    void ApplyStartupLook();
    void SetupEntryGrid();
    // A press on the window (point in the surface's coordinates) closes the drop-downs it
    // misses; pointer moves may close the cell menu.
    void WindowPressed(QPoint point, Qt::MouseButton button);
    void WindowPointerMoved(QPoint point);

    // Keyboard beyond the grid.
    void AddKeyboardNavigation();
    // F6 (Shift+F6 backwards): the focus moves on to the next region of the window.
    void CycleFocusRegion(bool backwards);
    // The table, the toolbar's first button, the language selector: where each region
    // takes the focus.
    [[nodiscard]] QList<QWidget *> FocusRegionEntries() const;
    // The region holding the focus, an index into FocusRegionEntries, -1 for none.
    [[nodiscard]] int FocusedRegion() const;

    // Layout.
    void LayoutSurface();
    void LayoutToolbar();
    void LayoutTable();
    void FormResize();

    // Language.
    void FillLanguageList();
    void ChooseStartupLanguage();
    void ApplyLanguage();
    void cbLanguageChange();

    // Entry grid.
    void grdEntriesDrawCell(TCanvas &canvas, int col, int row, const QRect &rect);
    // What a screen reader says for a cell: its text, but "hidden" for a password and
    // "empty" for an empty cell, each in the current language.
    [[nodiscard]] QString grdEntriesSpokenText(int col, int row) const;
    // True when the key is used up.
    bool grdEntriesKeyDown(const QKeyEvent &event);
    void grdEntriesMouseWheel();
    void LayoutGridColumns();
    void ClampGridTopRow();
    // Runs WMGridRefresh once the current event is done.
    void PostGridRefresh();
    void WMGridRefresh();

    // Cell menu.
    void BuildCellMenu();
    void grdEntriesMouseDown(Qt::MouseButton button, QPoint point);
    void miCopyCellClick();
    void miEditCellClick();
    void miDeleteCellClick();
    // Fills the focused password cell with a new password, as a typed change would.
    void miGeneratePasswordClick();

    // The band under the table and Find.
    void BuildTableBand();
    void FindTextChanged(const QString &text);
    void GoToFirstMatch();
    void EndFind();

    // Clipboard.
    void CopyCurrentCell();
    void grdEntriesEditorCopy(int col, const QString &text);

    // State.
    const QString FAppDir;
    const QString FDataDir;
    QString FLanguage = QStringLiteral("en");
    TStartupOutcome FStartupOutcome = TStartupOutcome::Failed;
    // The vault file in the data folder, its lock, passphrase and what was loaded or saved.
    std::optional<TOpenVault> FVault;
    QString FSettingsPath;
    // The window position read from settings.ini, if there was one.
    std::optional<QPoint> FStoredPosition;
    // The vault was refused before any prompt (another program has it, no program takes it
    // for a vault, or something other than a lock file has its lock's name): this program
    // touches no file.
    bool FVaultRefused = false;
    bool FSettingsSaved = false; // settings.ini is written once, as the window goes
    // The auto-lock closes without a question, as it saves nothing by design.
    bool FClosingForAutoLock = false;
    TEntryTable FEntries;
    // What the vault held when this window last loaded or saved it (see KeepBase).
    TEntryList FBase;
    // The user sorted the table: entries shown anew are sorted the same way.
    bool FSortedByUser = false;
    // Conflict copies beside the vault that its passphrase does not open.
    QStringList FUnopenedCopies;
    // vault.dat as it was when it did not open with the passphrase in use, if it did not.
    std::optional<VaultFingerprint> FUnopenedVault;
    QFileSystemWatcher *FFolderWatch = nullptr;
    // Sync tools write a file in steps: the folder is looked at once they are done.
    QTimer *FFolderSettle = nullptr;

    // Controls of the window description that stay in use.
    // Made by the table area, in whose clip host it lies; the grid handlers use it.
    TEntryGrid *grdEntries = nullptr;
    TEntryEditor *FEntryEditor = nullptr; // the grid's edit session, a child of the grid
    TAutoLock *FAutoLock = nullptr;
    TVaultWriter *FWriter = nullptr;

    // Controls built at start-up.
    TPanel *FSurface = nullptr;
    TCardBackdrop *FBackdrop = nullptr;
    TTableArea *FTableArea = nullptr;
    TLanguageSelector *FLanguageSelector = nullptr;
    TCellMenu *FCellMenu = nullptr;
    TWindowFrame *FFrame = nullptr;
    TToolbar *FToolbar = nullptr;
    TClipboardGuard *FClipboard = nullptr;
};
