// What `list` and `show` make of the entries.
#include "EntryListing.h"

#include "VisibleText.h"

#include <algorithm>

QByteArray ListEntries(const TEntryList &entries) {
    QString listing;
    for (const TRowData &entry : entries) {
        // Entries that hold no data are skipped, so there can be fewer lines than entries.
        if (EntryHasData(entry))
            listing += VisibleText(entry.Name) + u'\t' + VisibleText(entry.Login) + u'\n';
    }
    return listing.toUtf8();
}

qsizetype FindEntryBySite(const TEntryList &entries, const QString &site) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&site](const TRowData &entry) {
        // Entries that hold no data are passed over, so a match is always one that holds data.
        return EntryHasData(entry) && SameSite(entry.Name, site);
    });
    // The index is the iterator's distance from the start, in stored order, and -1 when nothing
    // matched.
    return found == entries.end() ? -1 : found - entries.begin();
}

QString NoEntryText(const QString &site) {
    return QStringLiteral("No entry has the Site \"%1\".").arg(site);
}
