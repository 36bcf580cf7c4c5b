// The window's settings.ini: the stored placement applied at start-up, and the language
// and placement written back.
#include "TWindowSettings.h"

#include "AppException.h"
#include "WindowPlacement.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

TWindowSettings::TWindowSettings(QWidget &window, const QString &dataDir)
    : FWindow(window), FPath(QDir(dataDir).filePath(QStringLiteral("settings.ini"))) {}

std::optional<StoredSettings> TWindowSettings::Load(const QString &defaultLanguage) {
    std::optional<StoredSettings> stored = SettingsFile::Load(FPath, defaultLanguage);
    if (!stored)
        return stored;
    FStoredPosition = QPoint(stored->FWindow.FLeft, stored->FWindow.FTop);
    const WindowPlacementDecision placement = DecideWindowPlacement(stored->FWindow, DesktopRect());
    if (!placement.FRestore)
        return stored;
    FWindow.setGeometry(placement.FBounds);
    if (placement.FMaximize)
        FWindow.setWindowState(FWindow.windowState() | Qt::WindowMaximized);
    return stored;
}

void TWindowSettings::SaveAtEnd(const QString &language, bool windowShows) {
    if (FSavedAtEnd)
        return;
    FSavedAtEnd = true;
    try {
        Save(language);
    } catch (const AppException &failure) {
        if (windowShows)
            ShowMessageDialog(Translate(QStringLiteral("appTitle")), failure.Message());
        else
            qWarning("keyhaven: %s", qUtf8Printable(failure.Message()));
    }
}

void TWindowSettings::Save(const QString &language) {
    // The restored rectangle is kept even while maximized, so the next run restores it
    // and maximizes over it.
    QRect restored = FWindow.normalGeometry().isValid() ? FWindow.normalGeometry() : FWindow.geometry();
    // Some window systems (Wayland) neither tell nor set a window's position: the stored
    // one is kept rather than overwritten with what the window believes.
    if (!WindowPositionKnown() && FStoredPosition)
        restored.moveTopLeft(*FStoredPosition);
    SettingsFile::Save(FPath, language.toLower(), WindowStateToSave{restored, FWindow.isMaximized()});
}
