// The window's identity towards the desktop: the program's icon on the window and every
// dialog (instead of Qt's generic one), and the desktop entry that compositors match
// its windows to.
#pragma once

#include <QIcon>

// The icon of the desktop entry, drawn from the same SVG file at build time at the sizes
// that title bars, task bars and switchers ask for.
[[nodiscard]] QIcon ProgramIcon();
// Sets both on the running QGuiApplication.
void ApplyProgramIdentity();
