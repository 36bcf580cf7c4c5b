// Arguments as text: the bytes the system passed, checked to be UTF-8, with a message
// that names a refused argument whatever bytes it holds.
#pragma once

#include <QByteArray>
#include <QString>

// A file name as the file functions take it. Qt's decoding turns every byte that is not
// UTF-8 into U+FFFD, so two such names would name one file: those are refused.
[[nodiscard]] bool DecodePath(const QByteArray &bytes, QString &path, QString &errorText);
// Any other argument: a Site, a Login.
[[nodiscard]] bool DecodeText(const QByteArray &bytes, QString &text, QString &errorText);
// The bytes with every one outside printable ASCII written as \xHH, so that a message
// can name an argument whatever it holds.
[[nodiscard]] QString PrintableBytes(const QByteArray &bytes);
