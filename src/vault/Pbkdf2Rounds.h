// The rounds after the first of PBKDF2-HMAC-SHA256 under one password: the HMAC
// key's pads are absorbed once, and each round then costs two SHA-256 block
// compressions of prepared blocks, with no allocation or context set-up.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstdint>

// One output block of the derivation: the latest U and the XOR of every U so far.
struct Pbkdf2Chain {
    std::array<unsigned char, 32> u{};
    std::array<unsigned char, 32> sum{};

    ~Pbkdf2Chain();
};

class Pbkdf2Rounds {
public:
    explicit Pbkdf2Rounds(const QByteArray &password);
    ~Pbkdf2Rounds();
    Pbkdf2Rounds(const Pbkdf2Rounds &) = delete;
    Pbkdf2Rounds &operator=(const Pbkdf2Rounds &) = delete;

    // Advances the chain by the given number of rounds.
    void run(Pbkdf2Chain &chain, qint64 rounds) const;
    // Advances two independent chains side by side, so that their compressions overlap.
    void run(Pbkdf2Chain &first, Pbkdf2Chain &second, qint64 rounds) const;

private:
    template <std::size_t N> void runChains(const std::array<Pbkdf2Chain *, N> &chains, qint64 rounds) const;

    // SHA-256 chaining words after the key XOR 0x36 block and after the key XOR 0x5C block.
    std::array<std::uint32_t, 8> innerStart{};
    std::array<std::uint32_t, 8> outerStart{};
};
