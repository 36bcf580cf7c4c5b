// Qt's line editor tells a screen reader every character typed into it and every move of
// its caret, with the text itself: a password field or the secret column's editor would
// read the secret aloud. Only these events may go out about a secret field: its focus, its
// name and state, and it appearing or going away.
#pragma once

class QAccessibleEvent;
class QObject;

// The passphrase fields of the dialogs and the secret column's editor.
[[nodiscard]] bool IsSecretField(const QObject *object);
// Whether the event may reach the screen reader (see AccessibleUpdates.h).
[[nodiscard]] bool MayAnnounce(const QAccessibleEvent &event);
