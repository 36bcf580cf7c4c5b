// Text from a vault, a document, a file name or an argument as keyhaven-vault shows it:
// every character that a terminal would act on rather than show, or that would let one
// entry pose as another, is written as an escape that reads back unambiguously.
#pragma once

#include <QString>
#include <QStringView>

// The C0 and C1 control characters (U+0000..U+001F, U+007F..U+009F) and the
// bidirectional formatting characters (U+200E, U+200F, U+202A..U+202E, U+2066..U+2069).
[[nodiscard]] bool IsControlCharacter(char16_t code);
// True when the text holds a control character that is not one of allowed.
[[nodiscard]] bool HoldsControlCharacter(QStringView text, QStringView allowed = {});
// The text with each backslash, tab, line feed and carriage return written as \\, \t, \n
// and \r, and every other control character and each lone surrogate as \u and four
// upper-case hexadecimal digits (\u001B, \u202E, \uD800); a lone U+DC80..U+DCFF stands
// for a byte that is not UTF-8 (see ArgumentForMessage) and is written as \x and its two
// digits (\xFF). Everything else is kept.
[[nodiscard]] QString VisibleText(QStringView text);
