// What `list` and `show` make of the entries: lines a script can split on tabs and line
// feeds, and the entry a Site names.
#pragma once

#include "TEntryList.h"

#include <QByteArray>
#include <QString>

// Site and Login of every entry, in stored order, separated by a tab, one line each, as
// UTF-8. Each cell is written as VisibleText writes it: no cell holds a separator or a
// character that a terminal acts on, and a script can read every cell back. Passwords
// play no part.
[[nodiscard]] QByteArray ListEntries(const TEntryList &entries);
// The index of the first entry that holds data, in stored order, whose Site matches site
// as the sort compares (ASCII letters without regard to case, nothing trimmed); -1 when
// none does.
[[nodiscard]] qsizetype FindEntryBySite(const TEntryList &entries, const QString &site);
// "No entry has the Site "<site>".", for every command that looks an entry up.
[[nodiscard]] QString NoEntryText(const QString &site);
