// The program's one window. It owns all of the program's state: the master passphrase,
// the file paths, the entry table and every control. Creating it runs the whole
// start-up (settings, language, passphrase, unlock); it is shown only when StartupOk.
// Its methods are spread over files by concern (MainForm<Concern>.cpp): surface, layout,
// frame, toolbar, language, language menu, grid, lifecycle, lock, passphrase, vault and
// settings.
#pragma once

#include "TEntryTable.h"
#include "TMenuItem.h"
#include "VaultSession.h"

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPainter;
class QStyleOptionViewItem;
class QTimer;
class TCanvas;
class TEntryGrid;
class TOwnerDrawList;
class TPaintBox;
class TPanel;
class TSpeedButton;
class VaultLock;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // Local wall-clock time; replaceable so that the auto-lock can be tested.
    using TClock = std::function<QDateTime()>;

    static constexpr int DesignWidth = 1240;
    static constexpr int DesignHeight = 620;
    static constexpr int MinimumWidth = 900;
    static constexpr int MinimumHeight = 540;

    // Runs the start-up with the program's own files in appDir and the user's (vault,
    // settings) in dataDir, an existing folder. Failures are reported to the user here;
    // afterwards StartupOk tells whether the window may be shown.
    TMainForm(const QString &appDir, const QString &dataDir, TClock clock = {});
    ~TMainForm() override;

    [[nodiscard]] bool StartupOk() const { return FStartupOk; }

    // Toolbar commands and the auto-lock tick, also driven by the tests.
    void btnSaveClick();
    void btnDeleteClick();
    void btnChangeMasterClick();
    void btnLockClick();
    void btnAboutClick();
    void tmrAutoLockTimer();

    // Leaves any cell editing and commits the edit's pending change.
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
    // False when another program has the vault open; that was shown to the user.
    [[nodiscard]] bool TakeVaultLock();
    [[nodiscard]] bool PromptMasterPassword();
    [[nodiscard]] bool UnlockVault();
    bool ChangeMasterPassword();
    bool SaveVault();
    void TidyTable();
    void ClearStatus();
    void NoteActivity();
    void CloseForAutoLock();
    void LoadSettings();
    void SaveSettings();
    void SetMasterPassword(const QString &passphrase);

    // Surface and look.
    void BuildSurface();
    void LoadLogo();
    void ApplyStartupLook();
    void SetupEntryGrid();

    // Window frame.
    void CreateCaptionButtons();
    void LayoutCaptionButtons();
    void CaptionButtonPaint(TPaintBox &box, TCanvas &canvas);
    void CaptionButtonMouseEnter(TPaintBox *sender);
    void CaptionButtonMouseLeave(TPaintBox *sender);
    void CaptionButtonClick(TPaintBox *sender);
    void FormBorderPaint(TPaintBox &box, TCanvas &canvas);
    // Returns true when the press started a window move and is used up.
    bool FormMouseDown(QWidget *sender, QMouseEvent *event);
    void FormMouseMove(QPoint point);
    void FormKeyDown();
    // Presses on control go to FormMouseDown before the control sees them.
    void RouteMouseDown(QWidget *control);
    [[nodiscard]] int DragLimit() const;
    [[nodiscard]] QList<QRect> CaptionButtonBounds() const;
    // The window's own pointer handling: resize zones, their cursor and the manual move
    // and resize where the window system refuses to do them. point is in the window's
    // coordinates; true when the event is used up.
    bool FrameEvent(QMouseEvent *mouse, QPoint point);
    // FrameEvent for a pointer event of the window or of one of its controls.
    bool WindowPointerEvent(QObject *watched, QEvent *event);
    void StartWindowMove(QPoint cursor);
    void StartWindowResize(Qt::Edges edges, QPoint cursor);
    void EnforceMinimumSize();
    // Where no window manager applies the maximized state, the window fills the screen
    // itself, and gives the room back when it is made normal again.
    void FollowMaximizedState(bool wasMaximized);
    void MaximizeByHandIfNeeded();

    // Toolbar.
    void StyleToolbarButton(TSpeedButton *button);
    void SyncToolbarBack(TSpeedButton *button);
    void ToolbarBackPaint(TPaintBox &box, TCanvas &canvas, TSpeedButton *button);
    void ToolbarBackClick(TSpeedButton *button);
    void ToolbarButtonMouseEnter(TSpeedButton *button);
    void ToolbarButtonMouseLeave();
    void ApplyToolbarFit(int captionPoints, bool iconsOnly);
    // Pointer entering and leaving the toolbar buttons themselves.
    bool ToolbarButtonEvent(QObject *watched, QEvent *event);

    // Layout.
    void LayoutLogo();
    void LayoutSurface();
    void LayoutToolbar();
    void LayoutTable();
    static void ApplyRoundRegion(QWidget *panel, int diameter);
    void FormResize();
    void PreviewCardPaint(TPaintBox &box, TCanvas &canvas);
    void TableFooterPaint(TPaintBox &box, TCanvas &canvas);

    // Language.
    void FillLanguageList();
    void ChooseStartupLanguage();
    void ApplyLanguage();
    void cbLanguageChange();

    // Language selector.
    void BuildLanguageSelector();
    void LanguageBackPaint(TPaintBox &box, TCanvas &canvas);
    void LanguageMenuBackPaint(TPaintBox &box, TCanvas &canvas);
    void LanguageBackClick();
    void LanguageListDrawItem(TCanvas &canvas, int index, const QRect &rect);
    void LanguageListMouseMove(QPoint point);
    void LanguageListMouseLeave();
    void LanguageListClick();
    void HideLanguageMenu();
    // Clicks on the selector's labels.
    bool LanguageSelectorEvent(QObject *watched, QEvent *event);

    // Entry grid.
    void grdEntriesDrawCell(TCanvas &canvas, int col, int row, const QRect &rect);
    bool grdEntriesSelectCell(int col, int row);
    void grdEntriesGetEditText(int col, int row, QString &text);
    void grdEntriesSetEditText(int col, int row, const QString &text);
    void grdEntriesDblClick();
    void grdEntriesMouseUp(QPoint point);
    // True when the key is used up.
    bool grdEntriesKeyDown(const QKeyEvent &event);
    void grdEntriesExit();
    void grdEntriesMouseWheel();
    // Tab (backwards: Shift+Tab) inside the grid; true when handled.
    bool CMDialogKey(bool backwards);
    void MoveToNextCell();
    void MoveToPrevCell();
    // Sets the focused column, then the row, each passing the veto, and focuses the grid.
    void FocusGridCell(int col, int row);
    void SortEntries();
    void ApplyPendingEdit();
    // Ends a pending edit without committing it, for commands that empty the edited row.
    void DiscardPendingEdit();
    void LayoutGridColumns();
    void InvalidateGridRow(int row);
    void ClampGridTopRow();
    // Runs WMGridRefresh once the current event is done.
    void PostGridRefresh();
    void WMGridRefresh();

    // Cell menu.
    void BuildCellMenu();
    void grdEntriesMouseDown(Qt::MouseButton button, QPoint point);
    void UpdateCellMenuItems();
    // Opens the menu with its top-left corner at point (surface coordinates).
    void ShowCellMenu(QPoint point);
    void HideCellMenu();
    void CellMenuBackPaint(TPaintBox &box, TCanvas &canvas);
    void CellMenuListDrawItem(TCanvas &canvas, int index, const QRect &rect);
    void CellMenuListMouseMove(QPoint point);
    void CellMenuListMouseLeave();
    void CellMenuListClick();
    void miCopyCellClick();
    void miEditCellClick();
    void miDeleteCellClick();
    void ClearCurrentCell();

    // Clipboard.
    void CopyCurrentCell();
    void grdEntriesEditorCopy(int col, const QString &text);
    // Replaces the clipboard's contents; a secret carries the hints against clipboard
    // histories and is cleared later when settings.ini asks for it.
    void PutOnClipboard(const QString &text, bool secret);
    // Empties the clipboard when it still holds the password copied last.
    void ClearCopiedPassword();
    // Where selecting text offers it to other programs (X11's primary selection), a
    // password selected in the grid's editor carries the same hints as a copied one.
    void MarkSelectedPassword();

    [[nodiscard]] std::array<TSpeedButton *, 5> ToolbarButtonsRightToLeft() const;

    // State.
    const QString FAppDir;
    const QString FDataDir;
    TClock FClock;
    int FAutoLockMinutes = 5;
    QDateTime FLastActivity;
    QString FLanguage = QStringLiteral("en");
    bool FStartupOk = false;
    QString FVaultPath;
    std::optional<VaultSession> FVaultSession; // from the passphrase prompt at start-up on
    QString FSettingsPath;
    // The window position read from settings.ini, if there was one.
    std::optional<QPoint> FStoredPosition;
    QString FMasterPassword;
    std::unique_ptr<VaultLock> FVaultLock;
    bool FVaultInUse = false; // another program has the vault: this one touches no file
    bool FPendingEditChange = false;
    int FPendingEditRow = -1;
    bool FSkipMouseUpAfterDblClick = false;
    int FClipboardClearSeconds = 0;
    QString FClipboardSecret; // the password copied last while a clear is pending
    QTimer *FClipboardClearTimer = nullptr;
    TEntryTable FEntries;

    // Controls of the window description that stay in use.
    TPanel *pnlTop = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblLanguage = nullptr;
    QComboBox *cbLanguage = nullptr;
    TSpeedButton *btnSave = nullptr;
    TSpeedButton *btnDelete = nullptr;
    TSpeedButton *btnChangeMaster = nullptr;
    TSpeedButton *btnLock = nullptr;
    TSpeedButton *btnAbout = nullptr;
    TEntryGrid *grdEntries = nullptr;
    TPanel *pnlBottom = nullptr;
    QLabel *lblStatus = nullptr;
    QTimer *tmrAutoLock = nullptr;

    // Controls built at start-up.
    TPanel *FSurface = nullptr;
    TPanel *FGridHost = nullptr;
    TPanel *FTableClipHost = nullptr;
    TPaintBox *FTableFooter = nullptr;
    TPaintBox *FPreviewCard = nullptr;
    std::array<QLabel *, 4> FLogoImages{};
    QPixmap FLogoPicture;
    TPaintBox *FLanguageBack = nullptr;
    QLabel *FLanguageText = nullptr;
    QLabel *FLanguageArrow = nullptr;
    TPaintBox *FLanguageMenuBack = nullptr;
    TOwnerDrawList *FLanguageList = nullptr;
    TPaintBox *FCellMenuBack = nullptr;
    TOwnerDrawList *FCellMenuList = nullptr;
    bool FCellMenuCopyEnabled = false;
    bool FCellMenuEditEnabled = false;
    bool FCellMenuDeleteEnabled = false;
    // The cell menu's commands; never shown themselves, the cell menu is filled from them.
    TMenuItem miCopyCell;
    TMenuItem miEditCell;
    TMenuItem miDeleteCell;
    TPaintBox *FFormBorder = nullptr;
    TPaintBox *FWinMin = nullptr;
    TPaintBox *FWinMax = nullptr;
    TPaintBox *FWinClose = nullptr;
    bool FWinMinHot = false;
    bool FWinMaxHot = false;
    bool FWinCloseHot = false;
    // The backs are children of the surface, which owns them.
    QHash<TSpeedButton *, TPaintBox *> FToolbarBacks;
    TSpeedButton *FHotToolbarButton = nullptr;
    bool FToolbarIconsOnly = false;
    QSet<QObject *> FMouseDownRoutes;

    // A move or resize the program does itself, following the pointer.
    enum class TFrameDrag { None, Move, Resize };
    TFrameDrag FFrameDrag = TFrameDrag::None;
    Qt::Edges FDragEdges;
    QPoint FDragStartCursor;
    QRect FDragStartGeometry;
    bool FFrameCursorShown = false;
    // The window filled the screen itself; the geometry it had when asked to maximize.
    bool FMaximizedByHand = false;
    QRect FGeometryBeforeMaximize;
};
