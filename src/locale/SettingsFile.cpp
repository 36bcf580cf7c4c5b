// Reading and writing settings.ini.
#include "SettingsFile.h"

#include "AppException.h"
#include "IniFile.h"
#include "LanguageCode.h"

#include <QFileInfo>

namespace {
const QString UiSection = QStringLiteral("ui");
const QString WindowSection = QStringLiteral("window");
const QString LanguageKey = QStringLiteral("language");
const QString LeftKey = QStringLiteral("left");
const QString TopKey = QStringLiteral("top");
const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");
const QString MaximizedKey = QStringLiteral("maximized");
const QString SecuritySection = QStringLiteral("security");
const QString ClipboardClearKey = QStringLiteral("clipboardClearSeconds");
// One hour at most; a larger value turns clipboard clearing off rather than being capped.
constexpr int MaximumClipboardClearSeconds = 3600;

int ReadInteger(const IniFile &ini, const QString &key, int fallback) {
    bool ok = false;
    // These keys are only read from the window section. Text that is not a whole number, and a
    // missing key, give the fallback.
    const int number = ini.Value(WindowSection, key).value_or(QString()).toInt(&ok, 10);
    return ok ? number : fallback;
}

// Anything but a whole number of seconds in range leaves the clipboard alone.
int ReadClipboardClearSeconds(const IniFile &ini) {
    bool ok = false;
    const int seconds = ini.Value(SecuritySection, ClipboardClearKey).value_or(QString()).toInt(&ok, 10);
    // For example, "30" gives 30, while "0", "3601" or "30s" all give 0. Save never writes this
    // key, so a value set by hand stays in the file.
    return ok && seconds >= 1 && seconds <= MaximumClipboardClearSeconds ? seconds : 0;
}

StoredSettings ReadSettings(const IniFile &ini, const QString &defaultLanguage) {
    StoredSettings settings;
    // A missing key takes defaultLanguage. Both paths are normalized, so " EN " reads as "en".
    settings.FLanguage = NormalizedLanguageCode(ini.Value(UiSection, LanguageKey).value_or(defaultLanguage));
    settings.FWindow.FLeft = ReadInteger(ini, LeftKey, -1);
    settings.FWindow.FTop = ReadInteger(ini, TopKey, -1);
    settings.FWindow.FWidth = ReadInteger(ini, WidthKey, -1);
    settings.FWindow.FHeight = ReadInteger(ini, HeightKey, -1);
    settings.FWindow.FMaximized = ReadInteger(ini, MaximizedKey, 0);
    settings.FClipboardClearSeconds = ReadClipboardClearSeconds(ini);
    return settings;
}
} // namespace

std::optional<StoredSettings> SettingsFile::Load(const QString &path, const QString &defaultLanguage) {
    // No file gives nothing, which is not the same as a file whose values all fall back.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        return ReadSettings(IniFile::Load(path), defaultLanguage);
    } catch (const AppException &) {
        // Unreadable settings must not keep the vault from opening: use the defaults.
        return ReadSettings(IniFile(), defaultLanguage);
    }
}

void SettingsFile::Save(const QString &path, const QString &language, const std::optional<WindowStateToSave> &window) {
    // Loading first keeps every other line and key of the file. A read failure here throws out of
    // Save, unlike in Load.
    IniFile ini = IniFile::Load(path);
    ini.SetValue(UiSection, LanguageKey, NormalizedLanguageCode(language));
    // Without a window state, the window section is left exactly as the file has it.
    if (window) {
        // The restored bounds are stored with a separate maximized flag, so a maximized window
        // still records the size it returns to.
        const QRect &bounds = window->FRestoredBounds;
        ini.SetValue(WindowSection, LeftKey, QString::number(bounds.left()));
        ini.SetValue(WindowSection, TopKey, QString::number(bounds.top()));
        ini.SetValue(WindowSection, WidthKey, QString::number(bounds.width()));
        ini.SetValue(WindowSection, HeightKey, QString::number(bounds.height()));
        ini.SetValue(WindowSection, MaximizedKey, window->FMaximized ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ini.Save(path);
}
