// The program's one window. It owns the program's state: the open vault, the file paths
// and the entry table, and it builds its pieces (window frame, card with the logo,
// toolbar, language selector, table area with the entry grid and its band, grid edit
// session, cell menu, shared-vault watch, settings, vault writer, auto-lock) and wires
// them. Creating it runs the whole start-up (settings, language, passphrase, unlock); it
// is shown only when StartupOk. Its methods are spread over files by concern
// (MainForm<Concern>.cpp): lifecycle; surface (with layout and language); keyboard (with
// Find); grid (with the cell menu and copying); unlock (lock and passphrase); vault
// (saving, the auto-lock and the shared vault).
#pragma once

#include "TAutoLock.h"
#include "TEntryTable.h"
#include "TOpenVault.h"
#include "TSaveOutcome.h"
#include "TWindowSettings.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCloseEvent;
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
class TVaultSync;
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
    using TSaveOutcome = ::TSaveOutcome;
    TSaveOutcome SaveVault();
    // Save's steps: the open edit committed, the table tidied, the vault written.
    TSaveOutcome SaveTable();
    // Asks about changes the vault file does not hold yet; true when the window may close.
    [[nodiscard]] bool ConfirmCloseWithChanges();
    void TidyTable();
    void CloseForAutoLock();

    // A vault shared with other computers: the piece that watches and merges, answered.
    void BuildVaultSync();
    // Puts entries into the table in place of its own, keeping the focused entry, the sort
    // and the find text.
    void ShowEntriesKeepingView(const TEntryList &entries);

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
    TWindowSettings FSettings;
    // The vault was refused before any prompt (another program has it, no program takes it
    // for a vault, or something other than a lock file has its lock's name): this program
    // touches no file.
    bool FVaultRefused = false;
    // The auto-lock closes without a question, as it saves nothing by design.
    bool FClosingForAutoLock = false;
    TEntryTable FEntries;
    // The user sorted the table: entries shown anew are sorted the same way.
    bool FSortedByUser = false;
    TVaultSync *FVaultSync = nullptr;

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
