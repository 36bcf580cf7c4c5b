// The one place that uses OpenSSL's low-level SHA-256 block interface: it is
// deprecated, but it is the only way to compress a prepared block without
// per-call context set-up, which the key derivation pays 480000 times.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "Pbkdf2Rounds.h"

#include "CryptoFailure.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int BlockSize = SHA256_CBLOCK;
constexpr int DigestSize = SHA256_DIGEST_LENGTH;
using Block = std::array<unsigned char, BlockSize>;
using Words = std::array<std::uint32_t, 8>;

// The rounds read the context's chaining words as std::uint32_t.
static_assert(sizeof(SHA256_CTX::h) == sizeof(Words) && sizeof(SHA_LONG) == sizeof(std::uint32_t));

// The chaining words after absorbing one block from the standard initial value.
Words StateAfter(const Block &block) {
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Transform(&context, block.data());
    Words words;
    std::memcpy(words.data(), context.h, sizeof words);
    OPENSSL_cleanse(&context, sizeof context);
    return words;
}

// The state as big-endian bytes. On x86-64 the swap happens in registers and the
// bytes are stored as two 16-byte pieces: the compression that reads the block
// next loads it in 16-byte pieces, and would stall on eight 4-byte stores.
void StoreBigEndian(const std::uint32_t *words, unsigned char *out) {
#if defined(__SSE2__)
    for (int half = 0; half < 2; ++half) {
        __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words) + half);
        lanes = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xB1), 0xB1);      // swap the 16-bit halves
        lanes = _mm_or_si128(_mm_slli_epi16(lanes, 8), _mm_srli_epi16(lanes, 8)); // swap bytes in each half
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out) + half, lanes);
    }
#else
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t word = words[i];
        *out++ = static_cast<unsigned char>(word >> 24);
        *out++ = static_cast<unsigned char>(word >> 16);
        *out++ = static_cast<unsigned char>(word >> 8);
        *out++ = static_cast<unsigned char>(word);
    }
#endif
}

// A final SHA-256 block whose first DigestSize bytes complete a message of one
// absorbed pad block plus that digest: 96 bytes, 768 bits.
Block PaddedDigestBlock() {
    Block block{};
    block[DigestSize] = 0x80;
    constexpr unsigned messageBits = (BlockSize + DigestSize) * 8;
    block[BlockSize - 2] = static_cast<unsigned char>(messageBits >> 8);
    block[BlockSize - 1] = static_cast<unsigned char>(messageBits & 0xFF);
    return block;
}

} // namespace

Pbkdf2Chain::~Pbkdf2Chain() {
    OPENSSL_cleanse(FLatest.data(), FLatest.size());
    OPENSSL_cleanse(FSum.data(), FSum.size());
}

Pbkdf2Rounds::Pbkdf2Rounds(const QByteArray &password) {
    Block pad{};
    if (password.size() > BlockSize) {
        // HMAC replaces a key longer than one block by its digest.
        if (EVP_Digest(password.constData(), static_cast<size_t>(password.size()), pad.data(), nullptr, EVP_sha256(),
                       nullptr) != 1) {
            OPENSSL_cleanse(pad.data(), pad.size());
            RaiseOpenSslFailure(QStringLiteral("SHA-256"));
        }
    } else {
        std::memcpy(pad.data(), password.constData(), static_cast<size_t>(password.size()));
    }
    for (unsigned char &byte : pad)
        byte ^= 0x36;
    FInnerStart = StateAfter(pad);
    for (unsigned char &byte : pad)
        byte ^= 0x36 ^ 0x5C;
    FOuterStart = StateAfter(pad);
    OPENSSL_cleanse(pad.data(), pad.size());
}

Pbkdf2Rounds::~Pbkdf2Rounds() {
    OPENSSL_cleanse(FInnerStart.data(), sizeof FInnerStart);
    OPENSSL_cleanse(FOuterStart.data(), sizeof FOuterStart);
}

void Pbkdf2Rounds::Run(Pbkdf2Chain &chain, qint64 rounds) const {
    RunChains<1>({&chain}, rounds);
}

void Pbkdf2Rounds::Run(Pbkdf2Chain &first, Pbkdf2Chain &second, qint64 rounds) const {
    RunChains<2>({&first, &second}, rounds);
}

// Each step works on every chain before the next step, so the independent
// compressions of the chains follow each other and overlap in the processor.
template <std::size_t N> void Pbkdf2Rounds::RunChains(const std::array<Pbkdf2Chain *, N> &chains, qint64 rounds) const {
    std::array<Block, N> innerBlocks;
    std::array<Block, N> outerBlocks;
    std::array<Words, N> sums{};
    std::array<SHA256_CTX, N> work;
    for (std::size_t i = 0; i < N; ++i) {
        innerBlocks[i] = PaddedDigestBlock();
        outerBlocks[i] = PaddedDigestBlock();
        std::memcpy(innerBlocks[i].data(), chains[i]->FLatest.data(), DigestSize);
    }

    for (qint64 round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < N; ++i) {
            std::memcpy(work[i].h, FInnerStart.data(), sizeof FInnerStart);
            SHA256_Transform(&work[i], innerBlocks[i].data());
        }
        for (std::size_t i = 0; i < N; ++i) {
            StoreBigEndian(work[i].h, outerBlocks[i].data());
            std::memcpy(work[i].h, FOuterStart.data(), sizeof FOuterStart);
            SHA256_Transform(&work[i], outerBlocks[i].data());
        }
        for (std::size_t i = 0; i < N; ++i) {
            StoreBigEndian(work[i].h, innerBlocks[i].data());
            // XOR in the word domain; the sum becomes bytes once, at the end.
            for (std::size_t w = 0; w < sums[i].size(); ++w)
                sums[i][w] ^= work[i].h[w];
        }
    }

    for (std::size_t i = 0; i < N; ++i) {
        std::memcpy(chains[i]->FLatest.data(), innerBlocks[i].data(), DigestSize);
        unsigned char roundsSum[DigestSize];
        StoreBigEndian(sums[i].data(), roundsSum);
        for (int b = 0; b < DigestSize; ++b)
            chains[i]->FSum[b] ^= roundsSum[b];
        OPENSSL_cleanse(roundsSum, sizeof roundsSum);
    }
    OPENSSL_cleanse(innerBlocks.data(), sizeof innerBlocks);
    OPENSSL_cleanse(outerBlocks.data(), sizeof outerBlocks);
    OPENSSL_cleanse(sums.data(), sizeof sums);
    OPENSSL_cleanse(work.data(), sizeof work);
}
