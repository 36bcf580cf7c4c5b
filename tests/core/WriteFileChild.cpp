// A process that saves one file through the atomic writer and nothing else, so that a
// test can fail or kill the writer's system calls from outside (strace) without hitting
// anyone else's. Usage: keyhaven-test-write-file PATH CONTENT
#include "AppException.h"
#include "AtomicFileWrite.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3)
        return 2;
    try {
        WriteFileAtomically(QFile::decodeName(argv[1]), QByteArray(argv[2]));
        return 0;
    } catch (const AppException &failure) {
        std::fprintf(stderr, "%s\n", failure.Message().toUtf8().constData());
        return 1;
    }
}
