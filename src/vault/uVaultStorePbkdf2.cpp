// PBKDF2 with HMAC-SHA256 (RFC 8018): the first round of each output block through
// HmacSha256, the rest through Pbkdf2Rounds, two output blocks at a time.
#include "Pbkdf2Rounds.h"
#include "ScopedWipe.h"
#include "uVaultStore.h"

#include <algorithm>
#include <cstring>

namespace {

// HMAC-SHA256 output length in bytes, so each PBKDF2 block adds at most this many bytes to the
// key.
constexpr int DigestSize = 32;

// Computes the block's first value HMAC(password, salt followed by the 4-byte big-endian block
// number) and seeds both the running value and the XOR sum with it. The cast to qint32 keeps every
// value, because keyLength is an int and so blockCount stays below 2^31 / 32 + 1.
void StartChain(Pbkdf2Chain &chain, const QByteArray &password, const QByteArray &salt, qint64 blockNumber) {
    QByteArray first = HmacSha256(password, ConcatBytes(salt, Int32ToBytesBE(static_cast<qint32>(blockNumber))));
    // Clears the temporary copy of the first value when the function returns, even when a later
    // step throws.
    ScopedWipe wipeFirst(first);
    std::memcpy(chain.FLatest.data(), first.constData(), DigestSize);
    std::memcpy(chain.FSum.data(), first.constData(), DigestSize);
}

// Takes the whole block or only what the key still lacks. For example, with keyLength 40 the first
// block appends 32 bytes and the second appends 8.
void AppendKeyBytes(const Pbkdf2Chain &chain, QByteArray &result, qsizetype keyLength) {
    const qsizetype take = std::min<qsizetype>(DigestSize, keyLength - result.size());
    result.append(reinterpret_cast<const char *>(chain.FSum.data()), take);
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, qint32 iterations, int keyLength) {
    if (keyLength <= 0)
        return {};
    // The iteration count includes the first value computed by StartChain, so only iterations - 1
    // rounds remain; an iteration count of 0, 1 or below leaves just that first value. For
    // example, 100000 iterations give 99999 rounds.
    const qint64 rounds = iterations > 1 ? qint64(iterations) - 1 : 0;
    // Rounds up to whole blocks. For example, (40 + 31) / 32 = 2.
    const qint64 blockCount = (qint64(keyLength) + DigestSize - 1) / DigestSize;
    const Pbkdf2Rounds keyedRounds(password);

    QByteArray result;
    // Reserved up front so that appending never leaves a copy of key bytes behind.
    result.reserve(blockCount * DigestSize);
    try {
        qint64 block = 1;
        // Blocks go in pairs. With blockCount 3 the pair (1, 2) runs and block ends at 3 for the
        // single block below; with blockCount 2 block ends at 3 and nothing is left.
        for (; block + 1 <= blockCount; block += 2) {
            Pbkdf2Chain first;
            Pbkdf2Chain second;
            StartChain(first, password, salt, block);
            StartChain(second, password, salt, block + 1);
            // Both chains take the same number of rounds, so each matches what a run of its own
            // would give.
            keyedRounds.Run(first, second, rounds);
            AppendKeyBytes(first, result, keyLength);
            AppendKeyBytes(second, result, keyLength);
        }
        if (block <= blockCount) {
            Pbkdf2Chain last;
            StartChain(last, password, salt, block);
            keyedRounds.Run(last, rounds);
            AppendKeyBytes(last, result, keyLength);
        }
    } catch (...) {
        WipeBytes(result);
        throw;
    }
    return result;
}
