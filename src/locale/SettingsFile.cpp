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

int readInteger(const IniFile &ini, const QString &key, int fallback) {
    bool ok = false;
    const int number = ini.value(WindowSection, key).value_or(QString()).toInt(&ok, 10);
    return ok ? number : fallback;
}

StoredSettings readSettings(const IniFile &ini, const QString &defaultLanguage) {
    StoredSettings settings;
    settings.language = NormalizedLanguageCode(ini.value(UiSection, LanguageKey).value_or(defaultLanguage));
    settings.window.left = readInteger(ini, LeftKey, -1);
    settings.window.top = readInteger(ini, TopKey, -1);
    settings.window.width = readInteger(ini, WidthKey, -1);
    settings.window.height = readInteger(ini, HeightKey, -1);
    settings.window.maximized = readInteger(ini, MaximizedKey, 0);
    return settings;
}
} // namespace

std::optional<StoredSettings> SettingsFile::load(const QString &path, const QString &defaultLanguage) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        return readSettings(IniFile::load(path), defaultLanguage);
    } catch (const AppException &) {
        // Unreadable settings must not keep the vault from opening: use the defaults.
        return readSettings(IniFile(), defaultLanguage);
    }
}

void SettingsFile::save(const QString &path, const QString &language, const std::optional<WindowStateToSave> &window) {
    IniFile ini = IniFile::load(path);
    ini.setValue(UiSection, LanguageKey, NormalizedLanguageCode(language));
    if (window) {
        const QRect &bounds = window->restoredBounds;
        ini.setValue(WindowSection, LeftKey, QString::number(bounds.left()));
        ini.setValue(WindowSection, TopKey, QString::number(bounds.top()));
        ini.setValue(WindowSection, WidthKey, QString::number(bounds.width()));
        ini.setValue(WindowSection, HeightKey, QString::number(bounds.height()));
        ini.setValue(WindowSection, MaximizedKey, window->maximized ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ini.save(path);
}
