// The rules that hold for a list of entries wherever it is kept.
#include "TEntryList.h"

#include "BlankText.h"
#include "WipeText.h"

bool EntryHasData(const QString &name, const QString &login, const QString &password) {
    return !IsBlankText(name) || !IsBlankText(login) || !IsBlankText(password);
}

bool EntryHasData(const TRowData &entry) {
    return EntryHasData(entry.Name, entry.Login, entry.Password);
}

void WipePasswords(TEntryList &entries) {
    // A list still shared with another holder is only let go: wiping it here would first
    // copy the whole list, and the last holder's wipe reaches the passwords anyway.
    if (!entries.isDetached()) {
        entries.clear();
        return;
    }
    for (TRowData &entry : entries)
        WipeText(entry.Password);
}
