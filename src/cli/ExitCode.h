// Exit statuses of keyhaven-vault.
#pragma once

enum ExitCode : int {
    ExitSuccess = 0,
    ExitFailure = 1, // the vault operation failed; the reason is on standard error
    ExitUsage = 2,   // bad arguments; the usage line is on standard error
};
