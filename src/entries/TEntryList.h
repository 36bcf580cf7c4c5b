// The entries of a vault as a plain list, in stored order: what the entry document is
// read into and written from, and what the vault session and keyhaven-vault exchange.
// The grid's TEntryTable is only an adapter over such a list.
#pragma once

#include "TRowData.h"

#include <QList>
#include <QString>

using TEntryList = QList<TRowData>;

// Site, Login or password is non-empty after trimming; the Updated stamp plays no part.
// An entry without data is dropped when the entries are written.
[[nodiscard]] bool EntryHasData(const QString &name, const QString &login, const QString &password);
[[nodiscard]] bool EntryHasData(const TRowData &entry);

// Wipes every password the list holds.
void WipePasswords(TEntryList &entries);

// Wipes the list's passwords when its scope ends, on success and on failure.
class ScopedPasswordsWipe {
public:
    explicit ScopedPasswordsWipe(TEntryList &entries) : FEntries(entries) {}
    ~ScopedPasswordsWipe() { WipePasswords(FEntries); }
    ScopedPasswordsWipe(const ScopedPasswordsWipe &) = delete;
    ScopedPasswordsWipe &operator=(const ScopedPasswordsWipe &) = delete;

private:
    TEntryList &FEntries;
};
