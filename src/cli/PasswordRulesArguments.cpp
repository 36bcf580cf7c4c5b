// The options of `generate` as the generator's rules.
#include "PasswordRulesArguments.h"

bool ReadPasswordRules(const ParsedArguments &parsed, PasswordRules &rules, QString &errorText) {
    // The rules are reset first, so no field from an earlier value of rules survives.
    rules = PasswordRules();
    if (parsed.Has("--length")) {
        bool isNumber = false;
        rules.Length = parsed.Options.value("--length").toInt(&isNumber);
        if (!isNumber)
            rules.Length = 0; // refused below with the length's message
    }
    rules.Upper = !parsed.Has("--no-upper");
    rules.Lower = !parsed.Has("--no-lower");
    rules.Digits = !parsed.Has("--no-digits");
    rules.Symbols = !parsed.Has("--no-symbols");
    rules.Exclude = QString::fromUtf8(parsed.Options.value("--exclude"));
    // PasswordRulesProblem returns empty text when the rules can make a password.
    errorText = PasswordRulesProblem(rules);
    return errorText.isEmpty();
}
