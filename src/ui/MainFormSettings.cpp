// The main window's side of settings.ini: the stored language and placement applied at
// start-up, and both written back.
#include "uMainForm.h"

#include "SettingsFile.h"
#include "WindowPlacement.h"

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

} // namespace

void TMainForm::LoadSettings() {
    const std::optional<StoredSettings> stored = SettingsFile::Load(FSettingsPath, FLanguage);
    if (!stored)
        return;
    FLanguage = stored->FLanguage;
    const WindowPlacementDecision placement = DecideWindowPlacement(stored->FWindow, DesktopRect());
    if (!placement.FRestore)
        return;
    setGeometry(placement.FBounds);
    if (placement.FMaximize)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SaveSettings() {
    // The restored rectangle is kept even while maximized, so the next run restores it
    // and maximizes over it.
    const QRect restored = normalGeometry().isValid() ? normalGeometry() : geometry();
    SettingsFile::Save(FSettingsPath, FLanguage.toLower(), WindowStateToSave{restored, isMaximized()});
}
