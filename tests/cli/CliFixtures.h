// What the keyhaven-vault tests share: the passphrase of their vaults and documents in
// the program's own form.
#pragma once

#include <QByteArray>
#include <QString>

inline const QString Passphrase = QStringLiteral("correct horse battery");
inline const QByteArray PassphraseLine = Passphrase.toUtf8() + '\n';

// An entry document of count entries "e01", "e02", ... in the form the program writes.
[[nodiscard]] QByteArray NumberedDocument(int count);
// The stored document of the vault at path, opened with the passphrase; empty when it
// does not open.
[[nodiscard]] QByteArray StoredDocument(const QString &path, const QString &passphrase = Passphrase);
// The file's inode and modification time, "missing" when there is none: a file written
// again, even with the same bytes, differs in one of them.
[[nodiscard]] QString FileIdentity(const QString &path);
