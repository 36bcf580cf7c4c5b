// The merge command: other vault files, or the conflict copies beside the vault, merged
// into the vault so that nothing either computer wrote is lost.
#include "CommandResult.h"
#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "PassphraseReader.h"
#include "VaultAccess.h"
#include "VaultCommands.h"
#include "VaultSession.h"
#include "VisibleText.h"
#include "WipeText.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Whether two paths name one file, however each was written.
bool SameFile(const QString &left, const QString &right) {
    // Canonical paths resolve links and "..", but QFileInfo gives an empty canonical path for a
    // file that does not exist, so two missing files would compare equal; only when both exist is
    // that form used, and otherwise the absolute paths are compared as written, so "dir/../v.kv"
    // and "v.kv" match only if the file is there.
    const QFileInfo leftInfo(left);
    const QFileInfo rightInfo(right);
    if (leftInfo.exists() && rightInfo.exists())
        return leftInfo.canonicalFilePath() == rightInfo.canonicalFilePath();
    return leftInfo.absoluteFilePath() == rightInfo.absoluteFilePath();
}

// Opens a file to merge with the vault's passphrase or, where that does not open it, with
// the next passphrase line, which then goes to passphrase.
bool OpenSource(TOpenVault &vault, PassphraseReader &reader, MergeSource &source, QString &passphrase,
                QString &errorText) {
    // The vault's own key is tried first. Only a MacMismatch failure leads to a prompt; any other
    // failure returns false with errorText as OpenOtherEntries left it. passphrase stays empty
    // unless a prompt was answered.
    VaultOpenFailure failure = VaultOpenFailure::None;
    if (vault.OpenOtherEntries(source.Path, source.Entries, errorText, &failure))
        return true;
    if (failure != VaultOpenFailure::MacMismatch)
        return false;
    // A typed passphrase is left in passphrase even when it does not open the file; the caller
    // wipes it.
    return reader.Read(QStringLiteral("Master passphrase of \"%1\": ").arg(source.Path), passphrase, errorText) &&
           VaultSession(source.Path).OpenEntries(passphrase, source.Entries, errorText);
}

// The lines merge prints: each file merged, then what came from them and what was kept
// twice, tab-separated as list writes its cells.
QByteArray MergeResult(const std::vector<MergeSource> &sources, const EntryMergeReport &report) {
    // For sources a.kv and b.kv with one entry taken, this gives "merged\ta.kv", "merged\tb.kv"
    // and "taken\tsite\tlogin", each on its own line, with every cell passed through VisibleText.
    QString result;
    for (const MergeSource &source : sources)
        result += QStringLiteral("merged\t") + VisibleText(source.Path) + u'\n';
    const auto labelLines = [&result](const char *kind, const QList<EntryLabel> &labels) {
        for (const EntryLabel &label : labels)
            result += QLatin1String(kind) + u'\t' + VisibleText(label.Site) + u'\t' + VisibleText(label.Login) + u'\n';
    };
    labelLines("taken", report.FromOther);
    labelLines("kept-twice", report.KeptTwice);
    return result.toUtf8();
}

} // namespace

ExitCode RunMerge(Console &console, const QString &vaultPath, const QStringList &others,
                  const std::optional<QString> &passphraseOf) {
    PassphraseReader reader(console);
    TOpenVault vault(vaultPath);
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    // The vault is opened before any other file is read, so a wrong vault passphrase stops the
    // command before anything else is asked for.
    if (!OpenForMerging(vault, reader, entries, errorText))
        return Fail(console, errorText);
    const QStringList paths = others.isEmpty() ? FindConflictCopies(vaultPath) : others;
    const bool keepsVaultPassphrase = !passphraseOf || SameFile(*passphraseOf, vaultPath);
    // This is checked before any file is opened, so a --passphrase-of naming none of the paths
    // fails without a single prompt.
    if (!keepsVaultPassphrase &&
        std::none_of(paths.begin(), paths.end(), [&](const QString &path) { return SameFile(path, *passphraseOf); }))
        return Fail(console, QStringLiteral("--passphrase-of names \"%1\", which is neither the vault nor a file to "
                                            "merge: nothing is merged.")
                                 .arg(*passphraseOf));

    std::vector<MergeSource> sources;
    QString keptPassphrase; // the one the result keeps, when not the vault's
    bool skipped = false;
    for (const QString &path : paths) {
        MergeSource source(path);
        QString passphrase;
        // The vault found among the paths is never opened against itself; it falls through to the
        // skip message below.
        const bool isVault = SameFile(path, vaultPath);
        const bool opened = !isVault && OpenSource(vault, reader, source, passphrase, errorText);
        // Only a file that opened with a typed passphrase hands it over. An empty passphrase means
        // the vault's own key opened the file, so keptPassphrase stays empty and the vault keeps
        // its passphrase.
        if (opened && !keepsVaultPassphrase && SameFile(path, *passphraseOf) && !passphrase.isEmpty())
            std::swap(keptPassphrase, passphrase);
        // This runs on every pass, swapped or not, so no typed passphrase outlives its iteration.
        WipeText(passphrase);
        if (opened) {
            sources.push_back(std::move(source));
            continue;
        }
        // If the file whose passphrase should be kept cannot be opened, the whole merge stops
        // before anything is written.
        if (!keepsVaultPassphrase && SameFile(path, *passphraseOf)) {
            WipeText(keptPassphrase);
            return Fail(console, QStringLiteral("\"%1\", whose passphrase the vault would keep, does not open: %2 "
                                                "Nothing is merged.")
                                     .arg(path, errorText));
        }
        // Any other file that fails is only skipped. The merge goes on, but the run ends with
        // ExitFailure.
        console.PrintError(isVault ? QStringLiteral("Skipped \"%1\": it is the vault itself.").arg(path)
                                   : QStringLiteral("Skipped \"%1\": %2").arg(path, errorText));
        skipped = true;
    }

    EntryMergeReport report;
    TEntryList merged = MergeSources(entries, sources, report);
    ScopedPasswordsWipe wipeMerged(merged);
    // A non-empty keptPassphrase rewrites the vault under that passphrase. Otherwise the merged
    // entries are saved under the vault's current key.
    const bool written = keptPassphrase.isEmpty() ? vault.SaveEntries(merged, errorText)
                                                  : vault.ChangePassphrase(keptPassphrase, merged, errorText);
    WipeText(keptPassphrase);
    if (!written)
        return Fail(console, errorText);
    // Copies are removed only after the merged entries are written. A removal failure is printed
    // but does not change the exit status.
    for (const QString &failure : RemoveMergedCopies(vaultPath, sources))
        console.PrintError(failure);
    if (paths.isEmpty())
        console.PrintError(QStringLiteral("No conflict copy lies beside the vault."));
    const ExitCode printed = Succeed(console, MergeResult(sources, report));
    // Skipping any file yields ExitFailure even though the vault was saved and the result printed.
    return skipped ? ExitFailure : printed;
}
