// What both programs do first: files they create are their user's only, their memory,
// which holds the passphrase and every password, never reaches a core dump or a debugger
// attached by another process of the same user, and a file-size limit makes a write fail
// instead of killing them.
#pragma once

// Sets the umask to 077, ignores SIGXFSZ and, unless the build keeps core dumps for debugging, turns core
// dumps off and marks the process as not dumpable. A step the system refuses is reported
// on standard error; the program goes on.
void HardenProcess();
