// The rounds after the first of PBKDF2-HMAC-SHA256 under one password: the HMAC
// key's pads are absorbed once, and each round then costs two SHA-256 block
// compressions of prepared blocks, with no allocation or context set-up.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstdint>

// One output block of the derivation: the latest U (FLatest) and the XOR of every U so
// far (FSum).
struct Pbkdf2Chain {
    std::array<unsigned char, 32> FLatest{};
    std::array<unsigned char, 32> FSum{};

    ~Pbkdf2Chain();
};

class Pbkdf2Rounds {
public:
    explicit Pbkdf2Rounds(const QByteArray &password);
    ~Pbkdf2Rounds();
    Pbkdf2Rounds(const Pbkdf2Rounds &) = delete;
    Pbkdf2Rounds &operator=(const Pbkdf2Rounds &) = delete;

    // Advances the chain by the given number of rounds.
    void Run(Pbkdf2Chain &chain, qint64 rounds) const;
    // Advances two independent chains side by side, so that their compressions overlap.
    void Run(Pbkdf2Chain &first, Pbkdf2Chain &second, qint64 rounds) const;

private:
    template <std::size_t N> void RunChains(const std::array<Pbkdf2Chain *, N> &chains, qint64 rounds) const;

    // SHA-256 chaining words after the key XOR 0x36 block and after the key XOR 0x5C block.
    std::array<std::uint32_t, 8> FInnerStart{};
    std::array<std::uint32_t, 8> FOuterStart{};
};
