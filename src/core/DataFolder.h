// Where keyhaven keeps the user's files (vault.dat, settings.ini, the lock file): decided
// once at start-up, so that an unpacked copy keeps everything beside the executable and
// an installed copy gives each user a vault of their own.
#pragma once

#include <QString>

// The file that cmake --install puts beside the installed programs. Whether a copy is
// installed is a fact of how it was built, not of who may write to its folder: root may
// write anywhere, and an installed folder belongs to root or is shared by users.
inline constexpr char InstalledMarkerFileName[] = "keyhaven-installed";

// What the decision looks at. Every path is absolute; an empty one was not given.
struct DataFolderSources {
    QString FOption;         // --data-dir DIR
    QString FVariable;       // KEYHAVEN_DATA_DIR
    QString FProgramFolder;  // the executable's folder
    QString FUserDataFolder; // the user's own data location for keyhaven
    bool FInstalled = false; // the program folder holds the installed marker
};

// The decided folder, or the system's reason why it cannot be used.
struct DataFolder {
    QString FPath;
    QString FError;

    [[nodiscard]] bool Ok() const { return FError.isEmpty(); }
};

// The option, else the variable; else the program folder when it holds vault.dat, or
// when it is not installed and the current user may create files in it; else the user's
// data folder. Changes nothing.
[[nodiscard]] QString ChooseDataFolder(const DataFolderSources &sources);

// ChooseDataFolder, then creates the chosen folder and its missing parents owner-only
// (0700) when it is missing.
[[nodiscard]] DataFolder DecideDataFolder(const DataFolderSources &sources);

// This process's sources: option as given on the command line and the variable from the
// environment, both taken from the working directory when relative, the user's data
// location ($XDG_DATA_HOME/keyhaven when that variable holds an absolute path, else
// ~/.local/share/keyhaven), and whether the program folder holds the installed marker.
[[nodiscard]] DataFolderSources ProcessDataFolderSources(const QString &option, const QString &programFolder);

// The folder of the running executable, its links followed.
[[nodiscard]] QString ExecutableFolder();
