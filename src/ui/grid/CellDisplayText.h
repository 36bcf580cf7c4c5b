// A cell's text as the grid draws it. The bidirectional embedding, override and isolate
// controls are shown as a placeholder instead of acting on the text: "evil" + U+202E +
// "moc.elpmaxe" would otherwise draw as "evilexample.com", one entry posing as another.
#pragma once

#include <QString>

// What stands for each such control: the replacement character, visibly not a letter.
inline constexpr char16_t BidiControlPlaceholder = u'\uFFFD';

[[nodiscard]] QString CellDisplayText(const QString &text);
