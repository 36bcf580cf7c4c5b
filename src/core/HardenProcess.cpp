// Process settings that keep secrets out of other users' files, core dumps and debuggers.
#include "HardenProcess.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

void HardenProcess() {
    umask(S_IRWXG | S_IRWXO);
    // Under a file-size limit a write past it would end the program by this signal, with
    // the unsaved edits and a stale lock; ignored, the write fails with EFBIG and the save
    // reports it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#ifndef KEYHAVEN_ALLOW_CORE_DUMPS
    const rlimit noCoreDumps{0, 0};
    if (setrlimit(RLIMIT_CORE, &noCoreDumps) != 0)
        qWarning("Cannot turn core dumps off: %s", qPrintable(qt_error_string(errno)));
    // Not dumpable also keeps other processes of the same user from attaching to this one.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        qWarning("Cannot turn debugger attachment off: %s", qPrintable(qt_error_string(errno)));
#endif
}
