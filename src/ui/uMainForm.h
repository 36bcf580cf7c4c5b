// The program's one window. It owns all of the program's state: the master passphrase,
// the file paths, the entry table and every control. Creating it runs the whole
// start-up (settings, language, passphrase, unlock); it is shown only when StartupOk.
// Its methods are spread over files by concern (MainForm<Concern>.cpp): surface, layout,
// language, grid, lifecycle, lock, passphrase, vault and settings.
#pragma once

#include "TEntryTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QTimer;
class TCanvas;
class TEntryGrid;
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

    // Runs the start-up with every program file in appDir. Failures are reported to the
    // user here; afterwards StartupOk tells whether the window may be shown.
    explicit TMainForm(const QString &appDir = QCoreApplication::applicationDirPath(), TClock clock = {});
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
    // Key preview and the record of clicks: every key or click inside the window counts
    // as user activity.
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
    static void StyleToolbarButton(TSpeedButton *button);

    // Layout.
    void LayoutLogo();
    void LayoutSurface();
    void LayoutToolbar();
    void LayoutTable();
    static void ApplyRoundRegion(QWidget *panel, int diameter);
    void FormResize();
    void PreviewCardPaint(TPaintBox &box, TCanvas &canvas);
    void TableFooterPaint(TPaintBox &box, TCanvas &canvas);
    void PaintLanguageBack(TPaintBox &box, TCanvas &canvas);

    // Language.
    void FillLanguageList();
    void ChooseStartupLanguage();
    void ApplyLanguage();

    // Entry grid.
    void grdEntriesDrawCell(TCanvas &canvas, int col, int row, const QRect &rect);
    bool grdEntriesSelectCell(int col, int row);
    void grdEntriesGetEditText(int col, int row, QString &text);
    void grdEntriesSetEditText(int col, int row, const QString &text);
    void grdEntriesDblClick();
    void ApplyPendingEdit();
    // Ends a pending edit without committing it, for commands that empty the edited row.
    void DiscardPendingEdit();
    void LayoutGridColumns();

    [[nodiscard]] std::array<TSpeedButton *, 5> ToolbarButtonsRightToLeft() const;

    // State.
    const QString FAppDir;
    TClock FClock;
    int FAutoLockMinutes = 5;
    QDateTime FLastActivity;
    QString FLanguage = QStringLiteral("en");
    bool FStartupOk = false;
    QString FVaultPath;
    QString FSettingsPath;
    QString FMasterPassword;
    std::unique_ptr<VaultLock> FVaultLock;
    bool FVaultInUse = false; // another program has the vault: this one touches no file
    bool FPendingEditChange = false;
    int FPendingEditRow = -1;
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
    QListWidget *FLanguageList = nullptr;
};
