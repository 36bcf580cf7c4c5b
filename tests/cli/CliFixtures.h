// What the keyhaven-vault tests share: the passphrase of their vaults, documents in the
// program's own form, and running the program as a separate process.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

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

struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program with the bytes on standard input; prepare may redirect its streams.
[[nodiscard]] ProcessRun RunProcess(const QString &program, const QStringList &arguments, const QString &folder,
                                    const QByteArray &input, const std::function<void(QProcess &)> &prepare = {});
