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
    for (TRowData &entry : entries)
        WipeText(entry.Password);
}
