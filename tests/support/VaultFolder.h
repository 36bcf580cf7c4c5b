// A temporary application folder for one main window: the vault and settings paths in
// it, and direct access to the vault through the codec. The writing helpers return
// false on failure, with the reason logged, so that the calling test can stop there.
#pragma once

#include "TestFiles.h"
#include "uVaultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The passphrase the window tests' vaults are opened with, a document of one entry, and
// how the grid shows any non-empty password.
inline const QString Passphrase = QStringLiteral("correct horse");
inline const QString OneEntry =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"}])");
inline const QString Bullets(8, QChar(0x2022));

class VaultFolder {
public:
    [[nodiscard]] QString Path() const { return FDir.path(); }
    [[nodiscard]] QString FilePath(const QString &name) const { return FDir.filePath(name); }
    [[nodiscard]] QString VaultPath() const { return FDir.filePath(QStringLiteral("vault.dat")); }
    [[nodiscard]] QString SettingsPath() const { return FDir.filePath(QStringLiteral("settings.ini")); }

    [[nodiscard]] bool WriteVault(const QString &passphrase, const QString &document) const {
        QString error;
        const bool saved = SaveVaultBytes(VaultPath(), passphrase, document.toUtf8(), error);
        if (!saved)
            qWarning("%s", qPrintable(error));
        return saved;
    }

    // The stored document, or "error: " and the codec's reason.
    [[nodiscard]] QString ReadVault(const QString &passphrase) const {
        QByteArray document;
        QString error;
        return LoadVaultBytes(VaultPath(), passphrase, document, error) ? QString::fromUtf8(document)
                                                                        : QStringLiteral("error: ") + error;
    }

    [[nodiscard]] QByteArray VaultBytes() const { return ReadAll(VaultPath()); }

    [[nodiscard]] bool WriteFile(const QString &name, const QByteArray &bytes) const {
        return WriteAll(FDir.filePath(name), bytes);
    }

    [[nodiscard]] bool SetVaultReadOnly(bool readOnly) const {
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        return QFile::setPermissions(VaultPath(), readOnly ? readable : readable | QFile::WriteOwner);
    }

private:
    QTemporaryDir FDir;
};
