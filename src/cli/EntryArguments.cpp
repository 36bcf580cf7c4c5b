// The operands and options of add and edit as what they change.
#include "EntryArguments.h"

#include "ArgumentText.h"
#include "BlankText.h"
#include "PasswordRulesArguments.h"

#include <algorithm>

namespace {

// An option of generate other than those add and edit have of their own.
bool HasGeneratorOption(const ParsedArguments &parsed) {
    // The result of FindCommand is dereferenced unchecked, so the table must hold a command named
    // "generate".
    const CommandForm &generate = *FindCommand("generate");
    const auto options = OptionForms();
    // True when any option that generate takes was given; e.g. --length with add but without
    // --generate makes this true.
    return std::any_of(options.begin(), options.end(),
                       [&](const OptionForm &option) { return generate.Takes(option) && parsed.Has(option.Name); });
}

} // namespace

bool ReadPasswordSource(const ParsedArguments &parsed, PasswordSource &source, QString &errorText) {
    // source is reset first, so a refusal leaves it at its default rather than half filled.
    source = PasswordSource();
    if (parsed.Has("--password") && parsed.Has("--generate")) {
        errorText = QStringLiteral("Give --password or --generate, not both.");
        return false;
    }
    if (!parsed.Has("--generate")) {
        if (HasGeneratorOption(parsed)) {
            errorText = QStringLiteral("The options of generate need --generate.");
            return false;
        }
        // Without --generate, --password means the password is read, and neither option means
        // Keep, which add turns into Read.
        source.From = parsed.Has("--password") ? PasswordSource::Kind::Read : PasswordSource::Kind::Keep;
        return true;
    }
    source.From = PasswordSource::Kind::Generate;
    // With --generate, the rules come from the same parsed options that generate reads.
    return ReadPasswordRules(parsed, source.Rules, errorText);
}

bool CheckSite(const QString &site, QString &errorText) {
    if (!IsBlankText(site))
        return true;
    errorText = QStringLiteral("The Site must not be blank.");
    return false;
}

bool ReadEntryChanges(const ParsedArguments &parsed, EntryChanges &changes, QString &errorText) {
    changes = EntryChanges();
    if (!ReadPasswordSource(parsed, changes.Password, errorText))
        return false;
    // --site and --login are handled alike: each one given is decoded as text into its optional,
    // and one not given leaves its optional empty.
    for (const auto &[name, change] : {std::pair{"--site", &changes.Site}, std::pair{"--login", &changes.Login}}) {
        QString text;
        if (!parsed.Has(name))
            continue;
        if (!DecodeText(parsed.Options.value(name), text, errorText))
            return false;
        *change = text;
    }
    // Only a given Site is checked for blankness; a given login may be empty.
    if (changes.Site && !CheckSite(*changes.Site, errorText))
        return false;
    // Only the absence of all three kinds of change is refused here; a value equal to the stored
    // one still passes.
    if (!changes.Site && !changes.Login && changes.Password.From == PasswordSource::Kind::Keep) {
        errorText = QStringLiteral("Nothing to change: give --site, --login, --password or --generate.");
        return false;
    }
    return true;
}
