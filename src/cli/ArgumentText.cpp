// Arguments as text: the bytes the system passed, checked to be UTF-8.
#include "ArgumentText.h"

#include <QFile>

// Each byte is handled alone, so "é" in UTF-8 appears as \xC3\xA9 and a tab as \x09; only 0x20 to
// 0x7E are kept as they are.
QString PrintableBytes(const QByteArray &bytes) {
    QString printable;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F)
            printable += QLatin1Char(byte);
        else
            printable += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
    }
    return printable;
}

bool DecodePath(const QByteArray &bytes, QString &path, QString &errorText) {
    path = QFile::decodeName(bytes);
    // Only a name that encodes back to its exact bytes is accepted; a byte replaced while decoding
    // changes the round trip.
    if (QFile::encodeName(path) == bytes)
        return true;
    errorText = QStringLiteral("Cannot use the file name \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes));
    return false;
}

bool DecodeText(const QByteArray &bytes, QString &text, QString &errorText) {
    text = QString::fromUtf8(bytes);
    // The same round trip as DecodePath, but through UTF-8 directly rather than the file name
    // encoding.
    if (text.toUtf8() == bytes)
        return true;
    errorText = QStringLiteral("Cannot use \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes));
    return false;
}
