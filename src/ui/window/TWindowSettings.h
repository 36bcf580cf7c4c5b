// The window's settings.ini in the data folder: read at start-up, where the window is
// placed as it was left and the rest is handed back to it (language, clipboard delay),
// and written back with the language the window gives and the placement it has.
#pragma once

#include "SettingsFile.h"

#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

class TWindowSettings {
public:
    // The settings of window, kept in dataDir.
    TWindowSettings(QWidget &window, const QString &dataDir);

    // Reads settings.ini and places the window as it stored; what else it holds is for
    // the window to apply. Nothing when there is no file; a missing language reads as
    // defaultLanguage.
    [[nodiscard]] std::optional<StoredSettings> Load(const QString &defaultLanguage);
    // Writes language and the window's placement. Throws AppException when settings.ini
    // cannot be read or written.
    void Save(const QString &language);
    // The last write, once, as the window goes: a failure is told in the program's own
    // dialog while the window shows, on standard error once it has gone (or never showed).
    void SaveAtEnd(const QString &language, bool windowShows);

private:
    QWidget &FWindow;
    const QString FPath;
    // The window position read from settings.ini, if there was one.
    std::optional<QPoint> FStoredPosition;
    bool FSavedAtEnd = false;
};
