// What the keyhaven-vault tests share.
#include "CliFixtures.h"

#include "uVaultStore.h"

#include <QByteArrayList>

QByteArray NumberedDocument(int count) {
    QByteArrayList entries;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index).rightJustified(2, '0');
        entries << "{\"Name\":\"e" + number + "\",\"Login\":\"login" + number + "\",\"Password\":\"pw" + number +
                       "\",\"UpdatedAt\":\"2024-05-01 13:05:09\"}";
    }
    return "[" + entries.join(',') + "]";
}

QByteArray StoredDocument(const QString &path, const QString &passphrase) {
    QByteArray document;
    QString error;
    return LoadVaultBytes(path, passphrase, document, error) ? document : QByteArray();
}
