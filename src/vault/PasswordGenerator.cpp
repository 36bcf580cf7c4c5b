// Random passwords from chosen classes of ASCII characters.
#include "PasswordGenerator.h"

#include "ScopedWipe.h"

#include <QList>

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

QByteArray AsciiRange(char first, char last) {
    QByteArray range;
    for (char c = first; c <= last; ++c)
        range += c;
    return range;
}

QByteArray AsciiPunctuation() {
    QByteArray punctuation;
    for (char c = '!'; c <= '~'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            punctuation += c;
    }
    return punctuation;
}

// Random bytes drawn in blocks, so that a password costs a few calls, not one per byte.
class RandomBytes {
public:
    ~RandomBytes() { WipeBytes(FBlock); }

    // A byte from 0 to 255, or false when the generator fails.
    [[nodiscard]] bool Next(unsigned char &byte, QString &errorText) {
        if (FUsed == FBlock.size()) {
            FBlock.resize(BlockSize);
            if (RAND_bytes(reinterpret_cast<unsigned char *>(FBlock.data()), BlockSize) != 1) {
                ERR_clear_error();
                errorText = QStringLiteral("Random generator failed.");
                return false;
            }
            FUsed = 0;
        }
        byte = static_cast<unsigned char>(FBlock[FUsed++]);
        return true;
    }

    // A number from 0 to count - 1 (count at most 256), each equally likely: bytes at or
    // above the largest multiple of count are drawn again, since taking them modulo count
    // would favour the small numbers.
    [[nodiscard]] bool Below(int count, int &number, QString &errorText) {
        const int limit = 256 - 256 % count;
        unsigned char byte = 0;
        do {
            if (!Next(byte, errorText))
                return false;
        } while (byte >= limit);
        number = byte % count;
        return true;
    }

private:
    static constexpr int BlockSize = 256;
    QByteArray FBlock;
    qsizetype FUsed = 0;
};

} // namespace

QList<QByteArray> PasswordClasses(const PasswordRules &rules) {
    QList<QByteArray> classes;
    for (const auto &[chosen, characters] :
         {std::pair{rules.Upper, AsciiRange('A', 'Z')}, std::pair{rules.Lower, AsciiRange('a', 'z')},
          std::pair{rules.Digits, AsciiRange('0', '9')}, std::pair{rules.Symbols, AsciiPunctuation()}}) {
        QByteArray left;
        for (const char c : characters) {
            if (!rules.Exclude.contains(QLatin1Char(c)))
                left += c;
        }
        if (chosen && !left.isEmpty())
            classes.append(left);
    }
    return classes;
}

QString PasswordRulesProblem(const PasswordRules &rules) {
    if (rules.Length < MinPasswordLength || rules.Length > MaxPasswordLength)
        return QStringLiteral("The password length must be from %1 to %2.")
            .arg(MinPasswordLength)
            .arg(MaxPasswordLength);
    if (PasswordClasses(rules).isEmpty())
        return QStringLiteral("No characters are left to make a password from.");
    return QString();
}

bool GeneratePassword(const PasswordRules &rules, QByteArray &password, QString &errorText) {
    errorText = PasswordRulesProblem(rules);
    if (!errorText.isEmpty())
        return false;
    const QList<QByteArray> classes = PasswordClasses(rules);
    QByteArray characters;
    QList<unsigned> classBits; // of each character, the bit of its class
    for (qsizetype index = 0; index < classes.size(); ++index) {
        characters += classes[index];
        classBits.insert(classBits.size(), classes[index].size(), 1U << index);
    }
    const unsigned everyClass = (1U << classes.size()) - 1;
    RandomBytes random;
    // Every character is drawn uniformly from all chosen characters, and a password that
    // misses a class is drawn again whole. So every password that holds each class is
    // equally likely: no position is set aside for a class, and within a class every
    // character is as likely as any other, wherever it stands.
    QByteArray candidate(rules.Length, '\0');
    ScopedWipe wipeCandidate(candidate);
    unsigned classesSeen = 0;
    do {
        classesSeen = 0;
        for (char &c : candidate) {
            int index = 0;
            if (!random.Below(static_cast<int>(characters.size()), index, errorText))
                return false;
            c = characters[index];
            classesSeen |= classBits[index];
        }
    } while (classesSeen != everyClass);
    WipeBytes(password);
    password = std::move(candidate);
    return true;
}
