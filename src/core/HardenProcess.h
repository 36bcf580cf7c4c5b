// What both programs do first: files they create are their user's only, and their
// memory, which holds the passphrase and every password, never reaches a core dump or
// a debugger attached by another process of the same user.
#pragma once

// Sets the umask to 077 and, unless the build keeps core dumps for debugging, turns core
// dumps off and marks the process as not dumpable. A step the system refuses is reported
// on standard error; the program goes on.
void HardenProcess();
