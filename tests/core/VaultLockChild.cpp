// Another program on this computer for the lock tests: takes the vault's lock, says what
// came of it on standard output, and holds a lock it got until its standard input ends,
// or for the given number of milliseconds (0: until then). Arguments: VAULT HOLD
// [LOCK_FOLDER].
#include "VaultLock.h"

#include <QThread>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3 && argc != 4)
        return 2;
    VaultLock lock(QString::fromLocal8Bit(argv[1]), argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    const VaultLock::Outcome outcome = lock.Acquire();
    switch (outcome) {
    case VaultLock::Outcome::Held:
        std::puts("held");
        break;
    case VaultLock::Outcome::Busy:
        std::printf("busy %s\n", qPrintable(lock.HolderComputer()));
        break;
    case VaultLock::Outcome::Unavailable:
        std::puts("unavailable");
        break;
    case VaultLock::Outcome::Refused:
        std::printf("refused %s\n", qPrintable(lock.RefusalText()));
        break;
    }
    std::fflush(stdout);
    if (outcome != VaultLock::Outcome::Held)
        return 0;
    if (const unsigned long hold = QByteArray(argv[2]).toULong(); hold > 0) {
        QThread::msleep(hold);
        return 0;
    }
    while (std::getchar() != EOF) {
    }
    return 0;
}
