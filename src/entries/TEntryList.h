// The entries of a vault as a plain list, in stored order: what the entry document is
// read into and written from, and what the vault session and keyhaven-vault exchange.
// The grid's TEntryTable is only an adapter over such a list.
#pragma once

#include "CompareText.h"
#include "TRowData.h"

#include <QList>
#include <QString>

using TEntryList = QList<TRowData>;

// Site, Login or password is non-empty after trimming; the Updated stamp plays no part.
// An entry without data is dropped when the entries are written.
[[nodiscard]] bool EntryHasData(const QString &name, const QString &login, const QString &password);
[[nodiscard]] bool EntryHasData(const TRowData &entry);

// Whether two Sites name the same site: compared as the sort compares them (ASCII letters
// without regard to case), nothing trimmed. Both programs find and match entries by it.
[[nodiscard]] inline bool SameSite(const QString &left, const QString &right) {
    return CompareText(left, right) == 0;
}
// Orders Sites so that those SameSite matches are equivalent, for maps keyed by Site.
struct SiteOrder {
    [[nodiscard]] bool operator()(const QString &left, const QString &right) const {
        return CompareText(left, right) < 0;
    }
};

// Wipes every password the list holds. A list shared with another holder (a copy of it
// not yet changed) is emptied instead, and the last holder's wipe reaches the passwords.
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
