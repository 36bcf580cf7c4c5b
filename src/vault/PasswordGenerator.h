// Random passwords from chosen classes of ASCII characters, shared by the window and
// keyhaven-vault. Each chosen class appears at least once; within the password every
// character is drawn without bias from OpenSSL's random generator.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int MinPasswordLength = 4;
inline constexpr int MaxPasswordLength = 1024;
inline constexpr int DefaultPasswordLength = 20;

struct PasswordRules {
    int Length = DefaultPasswordLength;
    bool Upper = true;   // A-Z
    bool Lower = true;   // a-z
    bool Digits = true;  // 0-9
    bool Symbols = true; // the 32 ASCII punctuation characters
    QString Exclude;     // characters left out of every class
};

// The characters of each chosen class that are not excluded, in ASCII order; a class
// whose every character is excluded counts as not chosen and is left out.
[[nodiscard]] QList<QByteArray> PasswordClasses(const PasswordRules &rules);

// Why the rules cannot make a password; empty when they can. A length from
// MinPasswordLength to MaxPasswordLength always covers the (at most four) classes.
[[nodiscard]] QString PasswordRulesProblem(const PasswordRules &rules);

// A password by the rules, or false with the reason (the rules' problem, or the random
// generator's failure). Wipe the password once it is used.
[[nodiscard]] bool GeneratePassword(const PasswordRules &rules, QByteArray &password, QString &errorText);
