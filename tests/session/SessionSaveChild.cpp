// A process that opens a vault through the session and saves its document back, and
// does nothing else, so that a test can kill it at a chosen system call from outside
// (strace) without hitting anyone else's.
// Usage: keyhaven-test-session-save VAULT PASSPHRASE [NEW_PASSPHRASE]
//   without NEW_PASSPHRASE an ordinary save of the document with one space more (a save
//   with nothing to save writes nothing), with it a change of passphrase
#include "VaultSession.h"

#include <QFile>

#include <cstdio>

// LeakSanitizer cannot work under ptrace, and this process runs under strace: in a
// sanitized build its leak check would end every run with a crash. The session's leaks
// are checked where the tests call it in their own process.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

int main(int argc, char *argv[]) {
    if (argc != 3 && argc != 4)
        return 2;
    VaultSession session(QFile::decodeName(argv[1]));
    const QString passphrase = QString::fromUtf8(argv[2]);
    QByteArray document;
    QString errorText;
    const bool saved =
        session.OpenDocument(passphrase, document, errorText) &&
        (argc == 4 ? session.SaveDocument(QString::fromUtf8(argv[3]), document, errorText, VaultSaveKind::NewPassphrase)
                   : session.SaveDocument(passphrase, document + ' ', errorText));
    if (!saved) {
        std::fprintf(stderr, "%s\n", errorText.toUtf8().constData());
        return 1;
    }
    return 0;
}
