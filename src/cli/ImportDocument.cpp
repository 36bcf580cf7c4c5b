// Reading the document file of `import`.
#include "ImportDocument.h"

#include "ReadWholeFile.h"
#include "ScopedWipe.h"

#include <QStringDecoder>

bool ReadImportDocument(const QString &path, QString &text, QString &errorText) {
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(path, reason);
    if (!bytes) {
        errorText = QStringLiteral("Cannot read document \"%1\": %2").arg(path, reason);
        return false;
    }
    ScopedWipe wipeBytes(*bytes); // the document holds the passwords in the clear
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString decoded = decoder.decode(*bytes);
    if (decoder.hasError()) {
        errorText = QStringLiteral("Document \"%1\" is not UTF-8 text.").arg(path);
        return false;
    }
    text = std::move(decoded);
    return true;
}
