// Another program on this computer for the lock tests: takes the vault's lock, says what
// came of it on standard output, and holds a lock it got until its standard input ends,
// or for the given number of milliseconds.
#include "VaultLock.h"

#include <QThread>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 2 && argc != 3)
        return 2;
    VaultLock lock(QString::fromLocal8Bit(argv[1]));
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
    if (argc == 3) {
        QThread::msleep(QByteArray(argv[2]).toULong());
        return 0;
    }
    while (std::getchar() != EOF) {
    }
    return 0;
}
