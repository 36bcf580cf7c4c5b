// The program's side of the clipboard. A password put there is marked so that clipboard
// managers and history tools leave it out and, when the user asked for it, cleared again
// after a while or when the window closes, but only while the clipboard still holds it.
// Where selecting text offers it to other programs (X11's primary selection), a password
// selected in an editor carries the same marks.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

class TClipboardGuard : public QObject {
    Q_OBJECT
public:
    // Tells whether the text selected right now is a password.
    using TSecretSelection = std::function<bool()>;

    TClipboardGuard(QObject *parent, TSecretSelection secretSelected);
    ~TClipboardGuard() override;
    TClipboardGuard(const TClipboardGuard &) = delete;
    TClipboardGuard &operator=(const TClipboardGuard &) = delete;

    // Seconds after which a copied password is cleared; 0 or less keeps it.
    void SetClearSeconds(int seconds) { FClearSeconds = seconds; }
    // Replaces the clipboard's contents; a secret carries the marks.
    void Put(const QString &text, bool secret);
    // Empties the clipboard when it still holds the password copied last.
    void ClearCopiedPassword();

private:
    void MarkSelectedPassword();

    TSecretSelection FSecretSelected;
    int FClearSeconds = 0;
    QString FSecret; // the password copied last while a clear is pending
    QTimer *FClearTimer;
};
