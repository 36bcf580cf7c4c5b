// Reading the document file of `import`.
#include "ImportDocument.h"

#include "ReadWholeFile.h"
#include "ScopedWipe.h"

#include <QStringDecoder>

bool ReadImportDocument(const QString &path, QString &text, QString &errorText) {
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(path, reason, MaxImportDocumentBytes);
    if (!bytes) {
        errorText = QStringLiteral("Cannot read document \"%1\": %2").arg(path, reason);
        return false;
    }
    ScopedWipe wipeBytes(*bytes); // the document holds the passwords in the clear
    // Stateless, so a sequence cut off at the end is an error rather than dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(*bytes);
    if (decoder.hasError()) {
        errorText = QStringLiteral("Document \"%1\" is not UTF-8 text.").arg(path);
        return false;
    }
    text = std::move(decoded);
    return true;
}
