// The shared vault's files under another passphrase (the vault itself, or conflict copies
// that sync tools left beside it): named in the band with the offer to open them, and the
// offer's command, which merges them in under the passphrase the user keeps.
#include "TVaultSync.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "MergeReportText.h"
#include "TAutoLock.h"
#include "TEntryTable.h"
#include "TOpenVault.h"
#include "TQuestionDialog.h"
#include "TTableBand.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>

void TVaultSync::ShowUnopenedCopies(const QStringList &paths) {
    FUnopenedCopies = paths;
    ShowPendingOffer();
}

void TVaultSync::NoteVaultUnopened() {
    FUnopenedVault = VaultFingerprint::Take(FVault->VaultPath());
    ShowPendingOffer();
}

bool TVaultSync::OpenConflictCopyInstead(TEntryList &entries) const {
    for (const QString &copy : FindConflictCopies(FVault->VaultPath())) {
        QString reason;
        if (FVault->OpenOtherEntries(copy, entries, reason))
            return true;
    }
    return false;
}

void TVaultSync::ShowPendingOffer() {
    QStringList texts;
    if (FUnopenedVault)
        texts << Translate(QStringLiteral("vaultUnopened"));
    if (!FUnopenedCopies.isEmpty()) {
        QStringList names;
        for (const QString &path : std::as_const(FUnopenedCopies))
            names << QFileInfo(path).fileName();
        texts << Translate(QStringLiteral("copyUnopened")) + u' ' + names.join(QStringLiteral(", "));
    }
    FTableBand->ShowPending(texts.join(QStringLiteral(" ")), Translate(QStringLiteral("openOtherPassphrase")));
}

void TVaultSync::OpenWithOtherPassphrase() {
    FAutoLock->Note();
    FHost.CommitEdit();
    const QString &vaultPath = FVault->VaultPath();
    // The copies alone go into the vault as it is on disk: the window's changes are saved
    // first. A vault under the other passphrase takes them in by the merge below.
    const bool vaultWaits = FUnopenedVault.has_value();
    if (!vaultWaits && FHost.Unsaved() && FHost.Save() != TSaveOutcome::Saved)
        return;
    const QString caption = Translate(QStringLiteral("openOtherPassphrase"));
    QString passphrase;
    if (!ShowInputDialog(caption, Translate(QStringLiteral("enterOtherPassphrase")), passphrase, true))
        return;
    // Every conflict copy under either passphrase goes in, so that none stays behind.
    std::vector<MergeSource> sources;
    QStringList unopened;
    qint64 newestOther = std::numeric_limits<qint64>::min();
    for (const QString &path : FindConflictCopies(vaultPath)) {
        MergeSource source(path);
        QString reason;
        if (FVault->OpenOtherEntries(path, source.Entries, reason)) {
            sources.push_back(std::move(source));
        } else if (VaultSession(path).OpenEntries(passphrase, source.Entries, reason)) {
            newestOther = std::max(newestOther, QFileInfo(path).lastModified().toMSecsSinceEpoch());
            sources.push_back(std::move(source));
        } else {
            unopened << path;
        }
    }
    const VaultFingerprint onDisk = VaultFingerprint::Take(vaultPath);
    TEntryList disk;
    ScopedPasswordsWipe wipeDisk(disk);
    QString reason;
    const bool vaultOpened = vaultWaits && VaultSession(vaultPath).OpenEntries(passphrase, disk, reason);
    // A vault that waits must come in first: writing without it would lose it.
    if (vaultWaits ? !vaultOpened : newestOther == std::numeric_limits<qint64>::min()) {
        WipeText(passphrase);
        ShowMessageDialog(caption, Translate(QStringLiteral("wrongCurrentMaster")));
        return;
    }
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    EntryMergeReport report;
    if (vaultOpened) {
        TEntryList withDisk = MergeEntryLists(&FBase, entries, disk, &report);
        std::swap(entries, withDisk);
        WipePasswords(withDisk);
    }
    TEntryList merged = MergeSources(entries, sources, report);
    ScopedPasswordsWipe wipeMerged(merged);
    // The passphrase of the vault written last is the one its owner last chose: a vault
    // on disk under the other passphrase replaced the one this window read.
    constexpr int KeepThis = 0;
    constexpr int KeepOther = 1;
    constexpr int Cancel = 2;
    const bool otherIsNewer = vaultOpened || newestOther > QFileInfo(vaultPath).lastModified().toMSecsSinceEpoch();
    const int answer =
        ShowQuestionDialog(caption, MergeReportText(Translate(QStringLiteral("otherPassphraseMerge")), report),
                           {Translate(QStringLiteral("keepThisPassphrase")),
                            Translate(QStringLiteral("keepOtherPassphrase")), Translate(QStringLiteral("cancel"))},
                           Cancel, otherIsNewer ? KeepOther : KeepThis);
    if (answer == Cancel || (vaultWaits && !onDisk.Matches(vaultPath))) {
        WipeText(passphrase);
        return;
    }
    if (vaultWaits)
        FVault->AdoptDiskState();
    QString errorText;
    // Over a vault under the other passphrase no step back is kept: it would be one.
    const bool written = answer == KeepOther ? FVault->ChangePassphrase(passphrase, merged, errorText)
                         : vaultWaits        ? FVault->SaveEntriesWithoutStepBack(merged, errorText)
                                             : FVault->SaveEntries(merged, errorText);
    WipeText(passphrase);
    if (!written) {
        ShowMessageDialog(caption, QStringLiteral("Save error: ") + errorText);
        return;
    }
    // The merged copies go, and with them every file under the passphrase not kept: the
    // step back under the old one went with the change of passphrase.
    const QStringList failures = RemoveMergedCopies(vaultPath, sources);
    FUnopenedVault.reset();
    ShowVaultEntries(merged);
    FHost.NoteSaved();
    ShowUnopenedCopies(unopened);
    if (!failures.isEmpty())
        ShowMessageDialog(caption, failures.join(u'\n'));
}
