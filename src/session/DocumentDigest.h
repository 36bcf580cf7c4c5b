// Digests that tell whether two entry documents are the same, so that a save with nothing
// new writes nothing and a window knows whether it holds unsaved changes.
#pragma once

#include "TEntryList.h"

#include <QByteArray>

// The SHA-256 of a stored document.
[[nodiscard]] QByteArray DocumentDigest(const QByteArray &document);

// The SHA-256 of the document EntriesToJson makes of entries: two lists with equal
// digests save the same document. The document itself is wiped.
[[nodiscard]] QByteArray EntriesDigest(const TEntryList &entries);
