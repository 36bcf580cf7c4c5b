// Overwrites the characters of a text that holds a secret before its memory is released.
#pragma once

#include <QByteArray>
#include <QString>

// Zeroes the text's characters when this string is their only owner (a shared copy is
// someone else's and stays as it is), then empties it.
void WipeText(QString &text);

// The same for bytes, e.g. a document converted to UTF-8.
void WipeTextBytes(QByteArray &bytes);
