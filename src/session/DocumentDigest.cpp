// Digests of entry documents; see DocumentDigest.h.
#include "DocumentDigest.h"

#include "EntryDocument.h"
#include "ScopedWipe.h"
#include "uVaultStore.h"

// OpenSSL's SHA-256, not Qt's: a vault of 100,000 entries is a 12 MB document, which
// Qt's portable code hashes ten times slower, on every save and every close.
QByteArray DocumentDigest(const QByteArray &document) {
    return Sha256(document);
}

QByteArray EntriesDigest(const TEntryList &entries) {
    QByteArray document = EntriesToJson(entries);
    ScopedWipe wipeDocument(document);
    return DocumentDigest(document);
}
