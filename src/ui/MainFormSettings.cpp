// The main window's side of settings.ini: the stored language and placement applied at
// start-up, and both written back.
#include "uMainForm.h"

#include "AppException.h"
#include "SettingsFile.h"
#include "TClipboardGuard.h"
#include "WindowPlacement.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The bounding rectangle of all screens.
QRect DesktopRect() {
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    return desktop;
}

// Whether the window system reports and sets the positions of top-level windows.
bool WindowPositionKnown() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace

void TMainForm::LoadSettings() {
    const std::optional<StoredSettings> stored = SettingsFile::Load(FSettingsPath, FLanguage);
    if (!stored)
        return;
    FLanguage = stored->FLanguage;
    FClipboard->SetClearSeconds(stored->FClipboardClearSeconds);
    FStoredPosition = QPoint(stored->FWindow.FLeft, stored->FWindow.FTop);
    const WindowPlacementDecision placement = DecideWindowPlacement(stored->FWindow, DesktopRect());
    if (!placement.FRestore)
        return;
    setGeometry(placement.FBounds);
    if (placement.FMaximize)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SaveSettingsAtEnd(bool windowShows) {
    // The program that has the vault open owns settings.ini too; one refused it owns nothing.
    if (FSettingsSaved || FVaultRefused)
        return;
    FSettingsSaved = true;
    try {
        SaveSettings();
    } catch (const AppException &failure) {
        if (windowShows)
            ShowMessageDialog(Translate(QStringLiteral("appTitle")), failure.Message());
        else
            qWarning("keyhaven: %s", qUtf8Printable(failure.Message()));
    }
}

void TMainForm::SaveSettings() {
    // The restored rectangle is kept even while maximized, so the next run restores it
    // and maximizes over it.
    QRect restored = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Some window systems (Wayland) neither tell nor set a window's position: the stored
    // one is kept rather than overwritten with what the window believes.
    if (!WindowPositionKnown() && FStoredPosition)
        restored.moveTopLeft(*FStoredPosition);
    SettingsFile::Save(FSettingsPath, FLanguage.toLower(), WindowStateToSave{restored, isMaximized()});
}
