// Fuzzes the vault reader with whole files: the layout checks, the key derivation and
// the MAC check. The seed vaults are under SeedPassphrase, so the seeds themselves also
// pass the MAC check and cover the decryption: one made by `keyhaven-vault import` with
// the program's own count, and two that ask for one round, whose mutations cost no full
// derivation. What lies behind the MAC is fuzz_VaultPlaintext's.
#include "FuzzInputFile.h"
#include "uVaultStore.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString SeedPassphrase = QStringLiteral("fuzz-passphrase");
// The stored iteration count follows the four-byte magic and the version byte.
constexpr qsizetype IterationCountOffset = 5;

// Key derivation runs as many rounds as the file asks for, up to the reader's ceiling
// (about 80 unlocks). More rounds only lengthen the same loop: at the shipped count one
// input costs a whole derivation (about 20 ms), which held the target to a few hundred
// runs a second. Inputs asking for more than FuzzedRoundsCeiling are set aside; counts
// above the reader's ceiling stay in, as the reader refuses them before deriving.
constexpr qint32 FuzzedRoundsCeiling = 1000;

bool WorthReading(const QByteArray &bytes) {
    if (bytes.size() < VaultMinFileSize)
        return true;
    const qint32 iterations = ReadInt32BE(bytes, IterationCountOffset);
    return iterations <= FuzzedRoundsCeiling || iterations > VaultMaxKdfIterations;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const FuzzInputFile input(QStringLiteral("vault.dat"));
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!WorthReading(bytes))
        return -1; // keeps the input out of the corpus

    QByteArray document;
    QString errorText;
    const bool loaded = LoadVaultBytes(input.Write(data, size), SeedPassphrase, document, errorText);
    // Every refusal must carry its reason, and only a refusal.
    if (loaded == !errorText.isEmpty()) {
        std::fprintf(stderr, "LoadVaultBytes returned %d with the error text \"%s\"\n", loaded, qPrintable(errorText));
        std::abort();
    }
    return 0;
}
