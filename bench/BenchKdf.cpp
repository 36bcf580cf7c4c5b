// Times the vault's key derivation (Pbkdf2Sha256, 120000 rounds, 64 bytes) against
// OpenSSL's PKCS5_PBKDF2_HMAC on the same inputs in the same run, and prints the
// median of each and their ratio. Then the companion's fixed cost: the CPU time of a
// whole `keyhaven-vault verify` process (loading, start-up, derivation, decryption)
// against that of OpenSSL's bare PBKDF2 call, the fastest of several runs each. Exits
// non-zero if the two derivations differ or verify fails.
#include "uVaultStore.h"

#include <openssl/evp.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Runs = 9;
// The fastest of more runs, as the machine's noise only ever adds time.
constexpr int CompanionRuns = 15;
const QByteArray Passphrase = QByteArrayLiteral("correct horse battery staple");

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

double Milliseconds(const timeval &time) {
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
}

// The user and system time of one keyhaven-vault verify of vault; none when it failed.
std::optional<double> VerifyProcessCpuMs(const QString &vault) {
    int input[2];
    if (pipe(input) != 0)
        return std::nullopt;
    const QByteArray path = vault.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(KEYHAVEN_VAULT_EXE, "keyhaven-vault", "verify", path.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(input[0]);
    const QByteArray line = Passphrase + '\n';
    const bool written = write(input[1], line.constData(), size_t(line.size())) == line.size();
    close(input[1]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !written || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The companion's whole verify against OpenSSL's bare derivation, in CPU time; false
// when verify failed.
bool CompareCompanion(const QByteArray &salt) {
    QTemporaryDir folder;
    const QString vault = folder.filePath(QStringLiteral("vault.dat"));
    QString error;
    if (!folder.isValid() || !SaveVaultBytes(vault, QString::fromUtf8(Passphrase), "[]", error)) {
        std::fprintf(stderr, "no vault to verify: %s\n", qPrintable(error));
        return false;
    }
    double companion = 1e9;
    double reference = 1e9;
    for (int run = 0; run < CompanionRuns; ++run) {
        const std::optional<double> verify = VerifyProcessCpuMs(vault);
        if (!verify) {
            std::fprintf(stderr, "keyhaven-vault verify failed\n");
            return false;
        }
        companion = std::min(companion, *verify);
        const double before = ProcessCpuMs();
        const QByteArray key = OpenSslPbkdf2(Passphrase, salt);
        reference = std::min(reference, ProcessCpuMs() - before);
    }
    std::printf("keyhaven-vault verify against OpenSSL's bare PBKDF2, CPU time, fastest of %d runs\n", CompanionRuns);
    std::printf("  keyhaven-vault verify (the whole process)  %8.2f ms\n", companion);
    std::printf("  PKCS5_PBKDF2_HMAC (the call alone)         %8.2f ms\n", reference);
    std::printf("  ratio                                      %8.3f (target: at most 0.5)\n", companion / reference);
    return true;
}

} // namespace

int main() {
    const QByteArray &password = Passphrase;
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
    return CompareCompanion(salt) ? 0 : 1;
}
