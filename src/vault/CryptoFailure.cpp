// Failure messages of the cryptographic steps.
#include "CryptoFailure.h"

#include "AppException.h"

#include <openssl/err.h>

QString StepFailureMessage(const QString &stepName, quint32 code) {
    // Code 255 reads "(0xFF)": upper-case hex, unpadded.
    return QStringLiteral("%1 failed (0x%2).").arg(stepName, QString::number(code, 16).toUpper());
}

void RaiseOpenSslFailure(const QString &stepName) {
    const unsigned long code = ERR_get_error();
    // Drops errors queued behind the first, so a later failure does not report them.
    ERR_clear_error();
    throw AppException(StepFailureMessage(stepName, static_cast<quint32>(code)));
}
