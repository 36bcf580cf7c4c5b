// The main window's start-up and shut-down: the order of the start-up steps, what makes
// start-up fail, and what is written and wiped when the window goes.
#include "uMainForm.h"

#include "TAutoLock.h"
#include "TCardBackdrop.h"
#include "TCellMenu.h"
#include "TClipboardGuard.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TVaultSync.h"
#include "TVaultWriter.h"
#include "TWindowFrame.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The platform's standard error box, for failures nobody planned for.
void ShowUnexpectedFailure(const std::exception &failure) {
    QMessageBox::critical(nullptr, QStringLiteral("Keyhaven"), QString::fromUtf8(failure.what()));
}

} // namespace

TMainForm::TMainForm(const QString &appDir, const QString &dataDir, TClock clock)
    : FAppDir(appDir), FDataDir(dataDir), FSettings(*this, dataDir) {
    // The window paints its own frame, caption buttons and border.
    setWindowFlag(Qt::FramelessWindowHint);
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignWidth, DesignHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FWriter = new TVaultWriter(this);
    FAutoLock = new TAutoLock(this, std::move(clock));
    connect(FAutoLock, &TAutoLock::idleLimitReached, this, &TMainForm::CloseForAutoLock);

    try {
        FormCreate();
    } catch (const std::exception &failure) {
        FStartupOutcome = TStartupOutcome::Failed;
        ShowUnexpectedFailure(failure);
    }
}

TMainForm::~TMainForm() {
    try {
        FormDestroy();
    } catch (const std::exception &failure) {
        ShowUnexpectedFailure(failure);
    }
}

void TMainForm::FormCreate() {
    // Key preview: every key pressed anywhere in the window passes the window first.
    qApp->installEventFilter(this);

    QString catalogProblem;
    // Without a catalog every text shows its key; the reason goes where a user can find it.
    if (!LoadLanguageCatalog(FAppDir, &catalogProblem))
        qWarning("Keyhaven: no usable language catalog (%s); texts show their keys.", qUtf8Printable(catalogProblem));
    FVault.emplace(QDir(FDataDir).filePath(QStringLiteral("vault.dat")));

    // Made before the settings, which hold its clearing delay.
    FClipboard = new TClipboardGuard(this, [this] {
        return grdEntries && grdEntries->EditorOpen() && grdEntries->Col() == TEntryTable::PasswordColumn;
    });
    if (const std::optional<StoredSettings> stored = FSettings.Load(FLanguage)) {
        FLanguage = stored->FLanguage;
        FClipboard->SetClearSeconds(stored->FClipboardClearSeconds);
    }
    ChooseStartupLanguage();
    ApplyWindowLook();
    // The theme's font on the window before any dialog: dialogs start from it, rather than
    // load the default font first and then the theme's.
    ApplyTheme(this);
    const QPixmap logo = TCardBackdrop::ReadLogo(FAppDir, FDataDir);
    // After the language is chosen, so that a refusal is in the user's language.
    if (!TakeVaultLock())
        return;
    // The window's controls are built once the passphrase is in: the prompt shows sooner,
    // and a cancelled prompt builds nothing.
    if (!PromptMasterPassword())
        return;

    BuildSurface(logo);
    ApplyThemeToControl(this);
    ApplyStartupLook();
    FillLanguageList();
    SetupEntryGrid();
    // After the theme pass over the controls: the band's field keeps its own look.
    BuildTableBand();
    BuildVaultSync();
    AddKeyboardNavigation();
    if (!UnlockVault())
        return;

    ApplyLanguage();
    LayoutSurface();
    LayoutToolbar();
    LayoutTable();
    LayoutGridColumns();
    FAutoLock->Arm();
    FTableArea->ClearStatus();
    // The table has the keyboard first, not the toolbar ahead of it in the Tab order.
    grdEntries->setFocus();
    FStartupOutcome = TStartupOutcome::Opened;
    FVaultSync->Watch();
}

void TMainForm::FormDestroy() {
    qApp->removeEventFilter(this);
    FAutoLock->Stop();
    // Wipe first: the settings write below may fail, and the passphrase must go anyway.
    if (FVault)
        FVault->WipePassphrase();
    if (FVaultSync)
        FVaultSync->WipeBase();
    // The program that has the vault open owns settings.ini too; one refused it owns nothing.
    if (!FVaultRefused)
        FSettings.SaveAtEnd(FLanguage, false);
}

void TMainForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Before the passphrase is in, the window has no controls to place.
    if (!FFrame)
        return;
    FormResize();
    FFrame->WindowResized();
}

void TMainForm::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !FFrame)
        return;
    FFrame->WindowStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized);
}

void TMainForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (FFrame)
        FFrame->WindowShown(event->spontaneous());
}

void TMainForm::closeEvent(QCloseEvent *event) {
    // A close asked for while the vault is written (the auto-lock, the window manager)
    // comes once the write is done, with the table as the write left it.
    if (FWriter->Writing()) {
        event->ignore();
        connect(FWriter, &TVaultWriter::written, this, &QWidget::close,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    // The auto-lock may come while the question is open: it cancels the question, and its
    // own close, asked for from inside this one, is this close.
    if (StartupOk() && !FClosingForAutoLock && !ConfirmCloseWithChanges() && !FClosingForAutoLock) {
        event->ignore();
        return;
    }
    FClipboard->ClearCopiedPassword();
    if (FVaultSync)
        FVaultSync->WipeBase();
    // The auto-lock shows nothing, not even a failed write.
    if (!FVaultRefused)
        FSettings.SaveAtEnd(FLanguage, StartupOk() && !FClosingForAutoLock);
    QWidget::closeEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    // The window's own pointer handling sees every pointer event of the window before any
    // control does.
    if (StartupOk() && (FFrame->FilterPointerEvent(watched, event) || FFrame->FilterMouseDown(watched, event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TMainForm::WindowPressed(QPoint point, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !FLanguageSelector->MenuOpen() || FLanguageSelector->Covers(point))
        return;
    FLanguageSelector->CloseMenu();
    FCellMenu->Close();
}

void TMainForm::WindowPointerMoved(QPoint point) {
    // Only a pointer over the window itself counts, not one resting on the table or the
    // toolbar: a pointer nudged over the table now and then must not keep the vault open.
    const QWidget *under = childAt(point);
    if (!under || under == FSurface || under == FFrame)
        FAutoLock->Note();
    FCellMenu->PointerMovedTo(point);
}
