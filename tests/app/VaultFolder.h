// A temporary application folder for one main window: the vault and settings paths in
// it, and direct access to the vault through the codec.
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
    [[nodiscard]] QString VaultPath() const { return FDir.filePath(QStringLiteral("vault.dat")); }
    [[nodiscard]] QString SettingsPath() const { return FDir.filePath(QStringLiteral("settings.ini")); }

    void WriteVault(const QString &passphrase, const QString &document) const {
        QString error;
        QVERIFY2(SaveVaultBytes(VaultPath(), passphrase, document.toUtf8(), error), qPrintable(error));
    }

    // The stored document, or "error: " and the codec's reason.
    [[nodiscard]] QString ReadVault(const QString &passphrase) const {
        QByteArray document;
        QString error;
        return LoadVaultBytes(VaultPath(), passphrase, document, error) ? QString::fromUtf8(document)
                                                                         : QStringLiteral("error: ") + error;
    }

    [[nodiscard]] QByteArray VaultBytes() const { return ReadAll(VaultPath()); }

    void WriteFile(const QString &name, const QByteArray &bytes) const {
        QVERIFY(WriteAll(FDir.filePath(name), bytes));
    }

    void SetVaultReadOnly(bool readOnly) const {
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(VaultPath(), readOnly ? readable : readable | QFile::WriteOwner));
    }

private:
    QTemporaryDir FDir;
};
