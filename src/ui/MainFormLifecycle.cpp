// The main window's start-up and shut-down: the order of the start-up steps, what makes
// start-up fail, and what is written and wiped when the window goes.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "VaultLock.h"
#include "WipeText.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

// The platform's standard error box, for failures nobody planned for.
void ShowUnexpectedFailure(const std::exception &failure) {
    QMessageBox::critical(nullptr, QStringLiteral("Keyhaven"), QString::fromUtf8(failure.what()));
}

} // namespace

TMainForm::TMainForm(const QString &appDir, TClock clock)
    : FAppDir(appDir), FClock(clock ? std::move(clock) : TClock(&QDateTime::currentDateTime)) {
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignWidth, DesignHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    tmrAutoLock = new QTimer(this);
    tmrAutoLock->setInterval(10'000);
    connect(tmrAutoLock, &QTimer::timeout, this, &TMainForm::tmrAutoLockTimer);
    tmrAutoLock->start();

    try {
        FormCreate();
    } catch (const std::exception &failure) {
        FStartupOk = false;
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

    LoadLanguageCatalog(FAppDir);
    FVaultPath = QDir(FAppDir).filePath(QStringLiteral("vault.dat"));
    FSettingsPath = QDir(FAppDir).filePath(QStringLiteral("settings.ini"));

    BuildSurface();
    LoadLogo();
    ApplyTheme(this);
    ApplyStartupLook();

    FillLanguageList();
    LoadSettings();
    ChooseStartupLanguage();
    // After the language is chosen, so that a refusal is in the user's language.
    if (!TakeVaultLock())
        return;

    SetupEntryGrid();

    if (!PromptMasterPassword() || !UnlockVault())
        return;

    ApplyLanguage();
    LayoutLogo();
    LayoutSurface();
    LayoutToolbar();
    LayoutTable();
    LayoutGridColumns();
    NoteActivity();
    ClearStatus();
    FStartupOk = true;
}

void TMainForm::FormDestroy() {
    qApp->removeEventFilter(this);
    tmrAutoLock->stop();
    // Wipe first: the settings write below may fail, and the passphrase must go anyway.
    WipeText(FMasterPassword);
    // The program that has the vault open owns settings.ini too.
    if (!FVaultInUse)
        SaveSettings();
}

void TMainForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Keys and clicks inside this window count as activity; those in dialogs do not.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (FStartupOk && widget && widget->window() == this)
            NoteActivity();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
