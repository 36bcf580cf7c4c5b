// Fuzzes the settings reader with whole settings.ini files, and checks that a save
// over any such file reads back as written.
#include "FuzzInputFile.h"
#include "SettingsFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString DefaultLanguage = QStringLiteral("en");
const QString SavedLanguage = QStringLiteral("de");
const WindowStateToSave SavedWindow{QRect(10, 20, 800, 600), true};

bool ReadsBackAsSaved(const std::optional<StoredSettings> &stored) {
    if (!stored)
        return false;
    const StoredWindowPlacement &window = stored->FWindow;
    const QRect &bounds = SavedWindow.FRestoredBounds;
    return stored->FLanguage == SavedLanguage && window.FLeft == bounds.left() && window.FTop == bounds.top() &&
           window.FWidth == bounds.width() && window.FHeight == bounds.height() && window.FMaximized == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const FuzzInputFile input(QStringLiteral("settings.ini"));
    const QString path = input.Write(data, size);
    if (!SettingsFile::Load(path, DefaultLanguage)) {
        std::fprintf(stderr, "an existing settings file read as missing\n");
        std::abort();
    }

    // A save changes only its own keys, wherever the file's other lines put them.
    SettingsFile::Save(path, SavedLanguage, SavedWindow);
    if (!ReadsBackAsSaved(SettingsFile::Load(path, DefaultLanguage))) {
        std::fprintf(stderr, "the saved settings do not read back as saved\n");
        std::abort();
    }
    return 0;
}
