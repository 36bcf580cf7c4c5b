// The entry document: the vault's plaintext, a compact JSON array with one object per
// entry ("Name", "Login", "Password", "UpdatedAt"), ASCII only. Its exact form is part of
// the vault file format.
#pragma once

#include "TEntryTable.h"

#include <QString>

// The document of every row that holds data, top to bottom, the spacer row included;
// "[]" for a table without entries. Values are written untrimmed, the real passwords
// included: wipe the result once it is encrypted.
[[nodiscard]] QString EntriesToJson(const TEntryTable &table);

// Replaces the table's entries with those of the document, in its order, stamps taken
// over unchanged, then tidies the rows. Returns false, with the table untouched and the
// reason in problem, when the text is not an entry document: not a JSON array, an
// element that is not an object, or one of the four members missing or not a string.
// Other members are ignored.
[[nodiscard]] bool LoadEntriesFromJson(TEntryTable &table, const QString &text, QString *problem = nullptr);
