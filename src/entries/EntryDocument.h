// The entry document: the vault's plaintext, a compact JSON array with one object per
// entry ("Name", "Login", "Password", "UpdatedAt"), ASCII only. Its exact form is part of
// the vault file format.
#pragma once

#include "TEntryList.h"

#include <QByteArray>
#include <QString>

// The document of every entry that holds data, in list order (entries without data are
// dropped); "[]" when none does. Values are written untrimmed, the real passwords
// included: wipe the result once it is encrypted.
[[nodiscard]] QByteArray EntriesToJson(const TEntryList &entries);

// One entry as EntriesToJson writes it, for a command that edits a stored document
// element by element. Wipe the result once it is encrypted.
[[nodiscard]] QByteArray EntryToJson(const TRowData &entry);

// Replaces the list with the entries of the document, in its order, entries without data
// and stamps kept as they are. Returns false, with the list untouched and the reason in
// problem, when the bytes are not an entry document: not a JSON array, an element that is
// not an object, or one of the four members missing or not a string. Other members are
// ignored. The passwords the list held before are wiped.
// The document is UTF-8; a leading byte-order mark is skipped, and an invalid sequence
// inside a string reads as U+FFFD.
[[nodiscard]] bool LoadEntriesFromJson(TEntryList &entries, const QByteArray &document, QString *problem = nullptr);
// A document that `import` stores, read as LoadEntriesFromJson reads it but held to
// JSON: a control character (U+0000..U+001F) inside a string that is not escaped is
// refused, with its offset. A lone surrogate escape reads as U+FFFD, as an invalid UTF-8
// sequence does, so that every value stored can be named again on a command line.
[[nodiscard]] bool LoadImportedEntriesFromJson(TEntryList &entries, const QByteArray &document,
                                               QString *problem = nullptr);
