// A process that saves one file through the atomic writer and nothing else, so that a
// test can fail or kill the writer's system calls from outside (strace) without hitting
// anyone else's. Usage: keyhaven-test-write-file PATH CONTENT
#include "AppException.h"
#include "AtomicFileWrite.h"

#include <QFile>

#include <cstdio>

// LeakSanitizer cannot work under ptrace, and this process always runs under strace: in
// a sanitized build its leak check would end every run with a crash. The writer's
// leaks are checked where the tests call it in their own process.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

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
