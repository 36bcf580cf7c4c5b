// Failure messages of the cryptographic steps: "<step> failed (0x<code>).", the code
// being OpenSSL's error code where OpenSSL does the work.
#pragma once

#include <QString>
#include <QtGlobal>

[[nodiscard]] QString StepFailureMessage(const QString &stepName, quint32 code);

// Raises AppException for a failed OpenSSL call, with the first queued error code,
// and leaves OpenSSL's error queue empty.
[[noreturn]] void RaiseOpenSslFailure(const QString &stepName);
