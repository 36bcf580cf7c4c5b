// The names of a save's temporary files: ".<name>.keyhaven-save-XXXXXX", a name no
// person would choose, so that what an interrupted save left behind can be told apart
// from a user's own copies ("vault.dat.backup") and removed.
#pragma once

#include <QByteArray>
#include <QString>

// The mkstemp template of a temporary file for a save of the file called name.
[[nodiscard]] QByteArray SaveTemporaryTemplate(const QByteArray &name);

// Removes, from folder, the regular files that interrupted saves of name left behind,
// and nothing else. Returns why a leftover stays (the first one), or an empty text when
// none does. After a save a leftover may stay for the next one; before a change of
// passphrase none may, as it can be a whole vault under the old passphrase.
QString RemoveSaveLeftovers(const QByteArray &folder, const QByteArray &name);
