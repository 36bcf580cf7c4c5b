// The names of a save's temporary files: ".<name>.keyhaven-save-XXXXXX", a name no
// person would choose, so that what an interrupted save left behind can be told apart
// from a user's own copies ("vault.dat.backup") and removed.
#pragma once

#include <QByteArray>

// The mkstemp template of a temporary file for a save of the file called name.
[[nodiscard]] QByteArray SaveTemporaryTemplate(const QByteArray &name);

// Removes, from folder, the regular files that interrupted saves of name left behind,
// and nothing else. A leftover that cannot be removed stays for the next save: the save
// that calls this has succeeded either way.
void RemoveSaveLeftovers(const QByteArray &folder, const QByteArray &name);
