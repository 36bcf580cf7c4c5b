// The password generator: which characters each class holds once exclusions apply,
// the passwords it makes, the requests it refuses, and that within each class every
// character is as likely as any other.
#include "PasswordGenerator.h"

#include <QTest>

#include <cmath>

// Lets PasswordRules be a QTest column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(PasswordRules)

namespace {

// The four full classes, in the order PasswordClasses is expected to list them. Symbols holds the
// ASCII punctuation, with the quote and backslash escaped.
const QByteArray Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const QByteArray Lower = "abcdefghijklmnopqrstuvwxyz";
const QByteArray Digits = "0123456789";
const QByteArray Symbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// Default rules with only the length and the exclusions changed. The class flags keep their
// defaults, which the first classesFollowRules row shows enable all four classes.
PasswordRules Rules(int length, const QString &exclude = QString()) {
    PasswordRules rules;
    rules.Length = length;
    rules.Exclude = exclude;
    return rules;
}

// Each argument set to true turns its class off. Without(true, false, false, true), for example,
// leaves only lower case and digits.
PasswordRules Without(bool upper, bool lower, bool digits, bool symbols, const QString &exclude = QString()) {
    PasswordRules rules = Rules(DefaultPasswordLength, exclude);
    rules.Upper = !upper;
    rules.Lower = !lower;
    rules.Digits = !digits;
    rules.Symbols = !symbols;
    return rules;
}

// The chi-square value above which a uniform draw lands with probability 2.5e-7, by
// the Wilson-Hilferty approximation: (X/df)^(1/3) is close to normal with mean
// 1 - 2/(9 df) and variance 2/(9 df). Four classes at 2.5e-7 each keep the chance that
// a correct generator fails the test below one in a million.
double ChiSquareBound(int degreesOfFreedom) {
    constexpr double NormalQuantile = 5.0263; // P(Z > 5.0263) = 2.5e-7
    const double variance = 2.0 / (9.0 * degreesOfFreedom);
    // For a class of 26 letters, df = 25: the variance is 0.00889 and its square root 0.0943. 1 -
    // 0.00889 + 5.0263 × 0.0943 ≈ 1.465, and 25 × 1.465³ ≈ 78.6.
    return degreesOfFreedom * std::pow(1.0 - variance + NormalQuantile * std::sqrt(variance), 3);
}

} // namespace

class tst_PasswordGenerator : public QObject {
    Q_OBJECT

private slots:
    void classesFollowRules_data();
    void classesFollowRules();
    void passwordsFollowRules_data();
    void passwordsFollowRules();
    void refusedRules_data();
    void refusedRules();
    void charactersUniformWithinClass_data();
    void charactersUniformWithinClass();
};

// Each row pairs rules with the exact list of classes expected back: excluded characters removed,
// and classes turned off left out.
void tst_PasswordGenerator::classesFollowRules_data() {
    QTest::addColumn<PasswordRules>("rules");
    QTest::addColumn<QList<QByteArray>>("classes");

    QTest::newRow("all four by default") << PasswordRules() << QList<QByteArray>{Upper, Lower, Digits, Symbols};
    QTest::newRow("no symbols, no upper") << Without(true, false, false, true) << QList<QByteArray>{Lower, Digits};
    QTest::newRow("look-alikes excluded") << Rules(20, "0O1lI|")
                                          << QList<QByteArray>{"ABCDEFGHJKLMNPQRSTUVWXYZ", "abcdefghijkmnopqrstuvwxyz",
                                                               "23456789", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{}~"};
    // A class that exclusions empty is dropped from the list, so three classes remain.
    QTest::newRow("every digit excluded: digits not chosen")
        << Rules(20, QString::fromLatin1(Digits)) << QList<QByteArray>{Upper, Lower, Symbols};
    // Exclusions outside ASCII match no class character, so upper case comes back whole.
    QTest::newRow("non-ASCII exclusions change nothing")
        << Without(false, true, true, true, QStringLiteral("éД🔑")) << QList<QByteArray>{Upper};
}

void tst_PasswordGenerator::classesFollowRules() {
    QFETCH(PasswordRules, rules);
    QFETCH(QList<QByteArray>, classes);
    QCOMPARE(PasswordClasses(rules), classes);
}

void tst_PasswordGenerator::passwordsFollowRules_data() {
    QTest::addColumn<PasswordRules>("rules");

    QTest::newRow("default") << PasswordRules();
    QTest::newRow("shortest, all classes") << Rules(MinPasswordLength);
    // The exclusions leave only A, a, 0 and !. At length 4, with one of each class required, every
    // password must be some order of those four.
    QTest::newRow("shortest, one character per class") << Rules(4, QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                                  "bcdefghijklmnopqrstuvwxyz"
                                                                                  "123456789"
                                                                                  "\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"));
    QTest::newRow("longest") << Rules(MaxPasswordLength);
    QTest::newRow("digits only") << Without(true, true, false, true);
    // Only 9 survives, so every password is nothing but 9s.
    QTest::newRow("one character left") << Without(true, true, false, true, QStringLiteral("012345678"));
}

// Each row is generated 200 times. Every password must have the asked length, use only the joined
// allowed characters, and hold at least one character of every class.
void tst_PasswordGenerator::passwordsFollowRules() {
    QFETCH(PasswordRules, rules);
    const QList<QByteArray> classes = PasswordClasses(rules);
    const QByteArray allowed = classes.join();
    // An empty problem string means PasswordRulesProblem accepts the rules, which the loop then
    // relies on.
    QCOMPARE(PasswordRulesProblem(rules), QString());
    for (int run = 0; run < 200; ++run) {
        QByteArray password;
        QString error;
        QVERIFY(GeneratePassword(rules, password, error));
        QCOMPARE(error, QString());
        QCOMPARE(password.size(), rules.Length);
        for (const char c : password)
            QVERIFY2(allowed.contains(c), password.constData());
        for (const QByteArray &characters : classes) {
            QVERIFY2(std::any_of(password.begin(), password.end(), [&](char c) { return characters.contains(c); }),
                     password.constData());
        }
    }
}

// Lengths outside the range the message states, and rules that leave no characters, are refused.
// Each row expects the same message from PasswordRulesProblem and from GeneratePassword.
void tst_PasswordGenerator::refusedRules_data() {
    QTest::addColumn<PasswordRules>("rules");
    QTest::addColumn<QString>("problem");

    const QString length = QStringLiteral("The password length must be from 4 to 1024.");
    const QString nothing = QStringLiteral("No characters are left to make a password from.");
    QTest::newRow("length 3") << Rules(3) << length;
    QTest::newRow("length 1025") << Rules(1025) << length;
    QTest::newRow("length 0") << Rules(0) << length;
    QTest::newRow("negative length") << Rules(-20) << length;
    QTest::newRow("every class off") << Without(true, true, true, true) << nothing;
    // Only digits are chosen, and every digit is excluded. The "abc" matters nothing, since lower
    // case is off.
    QTest::newRow("the one class chosen excluded")
        << Without(true, true, false, true, QString::fromLatin1(Digits + "abc")) << nothing;
}

// On refusal GeneratePassword returns false and reports the same message. It leaves the caller's
// buffer as it was.
void tst_PasswordGenerator::refusedRules() {
    QFETCH(PasswordRules, rules);
    QFETCH(QString, problem);
    QCOMPARE(PasswordRulesProblem(rules), problem);
    QByteArray password = "untouched";
    QString error;
    QVERIFY(!GeneratePassword(rules, password, error));
    QCOMPARE(error, problem);
    QCOMPARE(password, QByteArray("untouched"));
}

// 200 × 1000 and 25,000 × 8 each come to 200,000 characters.
void tst_PasswordGenerator::charactersUniformWithinClass_data() {
    QTest::addColumn<PasswordRules>("rules");
    QTest::addColumn<int>("count"); // passwords, about 200,000 characters in all

    QTest::newRow("long passwords, all classes") << Rules(1000) << 200;
    // Short passwords are drawn again most often: the redraw must not favour anything.
    QTest::newRow("shortest passwords, look-alikes excluded") << Rules(8, QStringLiteral("0O1lI|")) << 25'000;
}

// Counts every character over all passwords, then tests each class on its own. Each observed count
// is compared against an equal share of that class's total. Comparing only within a class keeps
// the test apart from how often each class is picked.
void tst_PasswordGenerator::charactersUniformWithinClass() {
    QFETCH(PasswordRules, rules);
    QFETCH(int, count);
    QHash<char, qint64> seen;
    for (int run = 0; run < count; ++run) {
        QByteArray password;
        QString error;
        QVERIFY(GeneratePassword(rules, password, error));
        for (const char c : password)
            ++seen[c];
    }
    for (const QByteArray &characters : PasswordClasses(rules)) {
        qint64 total = 0;
        for (const char c : characters)
            total += seen.value(c);
        // The equal share: for example, a class of 10 digits seen 20,000 times in all should show
        // about 2,000 of each.
        const double expected = static_cast<double>(total) / static_cast<double>(characters.size());
        double chiSquare = 0;
        for (const char c : characters)
            chiSquare += std::pow(static_cast<double>(seen.value(c)) - expected, 2) / expected;
        // A class of n characters has n - 1 degrees of freedom. The 26 letters get 25, for a bound
        // of about 78.6.
        const double bound = ChiSquareBound(static_cast<int>(characters.size()) - 1);
        QVERIFY2(chiSquare < bound, qPrintable(QStringLiteral("class %1: chi-square %2, bound %3")
                                                   .arg(QString::fromLatin1(characters))
                                                   .arg(chiSquare)
                                                   .arg(bound)));
    }
}

// The codec tests need no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_PasswordGenerator)
#include "tst_PasswordGenerator.moc"
