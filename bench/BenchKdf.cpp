// Times the vault's key derivation (Pbkdf2Sha256, 120000 rounds, 64 bytes) against
// OpenSSL's PKCS5_PBKDF2_HMAC on the same inputs in the same run, and prints the
// median of each and their ratio. Exits non-zero if the two outputs differ.
#include "uVaultStore.h"

#include <openssl/evp.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;

double MedianMilliseconds(const std::function<void()> &derive) {
    derive(); // warm-up: first-use set-up in OpenSSL and the caches
    std::vector<double> samples;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        derive();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

QByteArray OpenSslPbkdf2(const QByteArray &password, const QByteArray &salt) {
    QByteArray key(VaultDerivedKeyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          VaultKdfIterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return {};
    return key;
}

} // namespace

int main() {
    const QByteArray password = QByteArrayLiteral("correct horse battery staple");
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

    if (Pbkdf2Sha256(password, salt, VaultKdfIterations, VaultDerivedKeyLength) != OpenSslPbkdf2(password, salt)) {
        std::fprintf(stderr, "Pbkdf2Sha256 and PKCS5_PBKDF2_HMAC disagree\n");
        return 1;
    }

    QByteArray sink;
    const double ours =
        MedianMilliseconds([&] { sink = Pbkdf2Sha256(password, salt, VaultKdfIterations, VaultDerivedKeyLength); });
    const double reference = MedianMilliseconds([&] { sink = OpenSslPbkdf2(password, salt); });

    std::printf("PBKDF2-HMAC-SHA256, %d rounds, %d bytes, median of %d runs\n", VaultKdfIterations,
                VaultDerivedKeyLength, Runs);
    std::printf("  Pbkdf2Sha256        %8.2f ms\n", ours);
    std::printf("  PKCS5_PBKDF2_HMAC   %8.2f ms\n", reference);
    std::printf("  ratio               %8.3f\n", ours / reference);
    return 0;
}
