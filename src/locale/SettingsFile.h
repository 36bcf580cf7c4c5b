// settings.ini beside the executable: the chosen language ("ui"/"language") and the main
// window's restored rectangle and maximized state (section "window") and the opt-in
// clearing of a copied password ("security"/"clipboardClearSeconds"). Other sections,
// keys and lines of the file are kept as they are.
#pragma once

#include "WindowPlacement.h"

#include <QRect>
#include <QString>
#include <optional>

struct StoredSettings {
    QString FLanguage; // trimmed and in ASCII lower case; not checked against the known codes
    StoredWindowPlacement FWindow;
    // Seconds after a password copy until the clipboard is cleared ("security"/
    // "clipboardClearSeconds", 1 to 3600); 0 means never.
    int FClipboardClearSeconds = 0;
};

// The window's state as the settings keep it.
struct WindowStateToSave {
    QRect FRestoredBounds; // the normal (not maximized) rectangle
    bool FMaximized = false;
};

class SettingsFile {
public:
    // The stored settings, or nothing when there is no file at path. A missing language
    // reads as defaultLanguage; a file that cannot be read gives the defaults.
    [[nodiscard]] static std::optional<StoredSettings> Load(const QString &path, const QString &defaultLanguage);

    // Writes the language and, when given, the window state; creates the file when it
    // does not exist. Throws AppException when the file cannot be read or written.
    static void Save(const QString &path, const QString &language, const std::optional<WindowStateToSave> &window);
};
