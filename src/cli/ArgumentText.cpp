// Arguments as text: the bytes the system passed, checked to be UTF-8.
#include "ArgumentText.h"

#include <QFile>

namespace {

// The length of the UTF-8 sequence that starts at index, or 0 when none does.
qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype index) {
    constexpr qsizetype LongestSequence = 4;
    for (qsizetype length = 1; length <= LongestSequence && index + length <= bytes.size(); ++length) {
        if (bytes.sliced(index, length).isValidUtf8())
            return length;
    }
    return 0;
}

} // namespace

QString ArgumentForMessage(const QByteArray &bytes) {
    QString text;
    for (qsizetype index = 0; index < bytes.size();) {
        const qsizetype length = Utf8SequenceLength(bytes, index);
        if (length > 0) {
            text += QString::fromUtf8(bytes.sliced(index, length));
            index += length;
        } else {
            text += QChar(0xDC00 + static_cast<unsigned char>(bytes[index++]));
        }
    }
    return text;
}

bool DecodePath(const QByteArray &bytes, QString &path, QString &errorText) {
    path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) == bytes)
        return true;
    errorText =
        QStringLiteral("Cannot use the file name \"%1\": it is not valid UTF-8.").arg(ArgumentForMessage(bytes));
    return false;
}

bool DecodeText(const QByteArray &bytes, QString &text, QString &errorText) {
    text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return true;
    errorText = QStringLiteral("Cannot use \"%1\": it is not valid UTF-8.").arg(ArgumentForMessage(bytes));
    return false;
}
