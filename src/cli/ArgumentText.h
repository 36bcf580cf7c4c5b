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
// The argument as a message names it, whatever bytes it holds: its UTF-8 decoded, and
// each byte that is not part of UTF-8 kept as the lone surrogate U+DC00 + byte (U+DC80..U+DCFF),
// which VisibleText writes as \xHH when the message is printed.
[[nodiscard]] QString ArgumentForMessage(const QByteArray &bytes);
