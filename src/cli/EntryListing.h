// What `list` and `show` make of the entries: lines a script can split on tabs and line
// feeds, and the entry a Site names.
#pragma once

#include <QByteArray>
#include <QString>

class TEntryTable;

// The text with a backslash, tab, line feed and carriage return written as \\, \t, \n
// and \r, so that it holds neither of the two separators of a listing.
[[nodiscard]] QString EscapeCell(const QString &text);
// Site and Login of every entry, in stored order, separated by a tab, one line each, as
// UTF-8. Passwords play no part.
[[nodiscard]] QByteArray ListEntries(const TEntryTable &table);
// The row of the first entry, in stored order, whose Site matches site as the sort
// compares (ASCII letters without regard to case, nothing trimmed); -1 when none does.
[[nodiscard]] int FindEntryBySite(const TEntryTable &table, const QString &site);
