// Reading the document file of `import`.
#include "ImportDocument.h"

#include "ScopedWipe.h"

#include <QFile>
#include <QStringDecoder>

bool ReadImportDocument(const QString &path, QString &text, QString &errorText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("Cannot read document \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll(); // the document holds the passwords in the clear
    ScopedWipe wipeBytes(bytes);
    if (file.error() != QFileDevice::NoError) {
        errorText = QStringLiteral("Cannot read document \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        errorText = QStringLiteral("Document \"%1\" is not UTF-8 text.").arg(path);
        return false;
    }
    text = std::move(decoded);
    return true;
}
