// Overwrites the characters of a text that holds a secret before its memory is released.
#pragma once

#include <QString>

// Zeroes the text's characters when this string is their only owner (a shared copy is
// someone else's and stays as it is), then empties it.
void WipeText(QString &text);
