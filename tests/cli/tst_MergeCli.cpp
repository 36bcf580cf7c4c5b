// keyhaven-vault with vaults of two computers side by side, run as a separate process
// with piped passphrases: merge, the conflict copies every writing command merges in
// first, and the reading commands naming them. A copy that does not open is named and
// left as it is, and a merge that fails writes nothing and removes nothing.
#include "CliFixtures.h"
#include "EntryDocument.h"
#include "FileSizeLimit.h"
#include "TOpenVault.h"

#include "TestFiles.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The executable comes from the build through KEYHAVEN_VAULT_EXE. Run starts it with the temporary
// folder as its working folder, so relative names such as vault.dat and other.dat resolve inside
// that folder.
const QString Program = QStringLiteral(KEYHAVEN_VAULT_EXE);
const QString OtherPassphrase = QStringLiteral("the other computer's passphrase");
// The program reads one passphrase per input line. Appended after PassphraseLine, this line
// answers the second passphrase the program asks for.
const QByteArray OtherLine = OtherPassphrase.toUtf8() + '\n';

// These are UpdatedAt stamps in rising order. The row "an entry changed on both computers" depends
// on T3 being later than T2.
const QString T1 = QStringLiteral("2026-12-15 22:01:00");
const QString T2 = QStringLiteral("2026-12-15 22:02:00");
const QString T3 = QStringLiteral("2026-12-15 22:03:00");
// The three rows have distinct sites and logins. The program's "taken" lines name an entry by its
// site and login, as in "taken\tbank\tbob".
const TRowData Mail{"mail", "ann", "pw-mail", T1};
const TRowData Bank{"bank", "bob", "pw-bank", T1};
const TRowData Shop{"shop", "cy", "pw-shop", T1};

// These are two conflict-copy names that sit beside vault.dat. Compared as QStrings, the character
// after "vault" is a space in Nextcloud and a dot in Syncthing, and "vault.dat" beats "vault.sync"
// at 'd'. The sorted folder is therefore Nextcloud, vault.dat, Syncthing, which is the order the
// "remaining" lists use.
const QString Syncthing = QStringLiteral("vault.sync-conflict-20261215-220447-W623RPV.dat");
const QString Nextcloud = QStringLiteral("vault (conflicted copy 2026-12-15 220447).dat");

// A vault file of the fixture: its name in the folder, its passphrase and entries.
struct VaultFile {
    // Name is relative to the temporary folder. WriteFiles seals Entries there under Passphrase.
    QString Name;
    QString Passphrase;
    TEntryList Entries;
};
using VaultFiles = QList<VaultFile>;

} // namespace

// QFETCH and QTest::addColumn need the metatype, so that a whole fixture can be one column of
// merge_data.
Q_DECLARE_METATYPE(VaultFiles)

class tst_MergeCli : public QObject {
    Q_OBJECT

private slots:
    // init runs before every row of every data-driven slot, so no row sees files or recorded bytes
    // from another row.
    void init();
    void merge_data();
    void merge();
    void writesMergeCopiesFirst_data();
    void writesMergeCopiesFirst();
    void failedWriteRemovesNoCopy_data();
    void failedWriteRemovesNoCopy();
    void readingCommandsNameCopies_data();
    void readingCommandsNameCopies();

private:
    // Writes the files and keeps their bytes, to tell later which were left untouched.
    void WriteFiles(const VaultFiles &files);
    [[nodiscard]] QStringList FolderEntries() const;
    [[nodiscard]] ProcessRun Run(const QStringList &arguments, const QByteArray &input) const;
    // The text with "@/" naming the folder, as the program names the copies it finds.
    [[nodiscard]] QByteArray InFolder(QByteArray text) const;
    // This compares the file's current bytes with those WriteFiles recorded. The const QHash
    // lookup yields an empty array for a name that was never recorded.
    [[nodiscard]] bool Untouched(const QString &name) const { return ReadAll(FFolder->filePath(name)) == FBytes[name]; }

    // The folder is held by pointer so init can replace it. Destroying the previous QTemporaryDir
    // removes its folder and contents.
    std::unique_ptr<QTemporaryDir> FFolder;
    // This holds each file's bytes as WriteFiles left them, keyed by the name within the folder.
    QHash<QString, QByteArray> FBytes;
};

void tst_MergeCli::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FBytes.clear();
}

void tst_MergeCli::WriteFiles(const VaultFiles &files) {
    for (const VaultFile &file : files) {
        // Each file is written through the vault class itself, so every copy is a real vault the
        // program must decrypt.
        TOpenVault vault(FFolder->filePath(file.Name));
        vault.SetPassphrase(file.Passphrase);
        QString error;
        QVERIFY2(vault.SaveEntries(file.Entries, error), qPrintable(error));
        // The bytes are recorded right after saving, so Untouched later catches any rewrite, not
        // just a change in entries.
        FBytes.insert(file.Name, ReadAll(FFolder->filePath(file.Name)));
    }
}

QStringList tst_MergeCli::FolderEntries() const {
    // Hidden entries count too, so a leftover dot-file beside the vault would break the comparison
    // with "remaining". Sorting makes the order independent of the file system.
    QStringList names = QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    return names;
}

ProcessRun tst_MergeCli::Run(const QStringList &arguments, const QByteArray &input) const {
    // The input bytes go to the program's standard input, and the folder is its working folder.
    return RunProcess(Program, arguments, FFolder->path(), input);
}

QByteArray tst_MergeCli::InFolder(QByteArray text) const {
    // The program prints copies it found under their canonical absolute path. Resolving symbolic
    // links in the folder path makes "@/x.dat" match that form exactly.
    return text.replace("@/", QFile::encodeName(QFileInfo(FFolder->path()).canonicalFilePath()) + '/');
}

void tst_MergeCli::merge_data() {
    QTest::addColumn<VaultFiles>("files"); // the first is vault.dat
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    // This is the passphrase under which vault.dat must decrypt after the run, whether or not the
    // merge succeeded.
    QTest::addColumn<QString>("keptPassphrase");
    QTest::addColumn<TEntryList>("merged");
    // This is the whole sorted folder listing after the run. A copy that is removed, a backup that
    // is written and a stray file all show up here.
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error"); // a part of standard error
    // These files must keep the exact bytes WriteFiles gave them.
    QTest::addColumn<QStringList>("untouched");

    // This backup appears beside the vault whenever vault.dat is rewritten under the passphrase it
    // already had. It is absent when nothing is written and when another file's passphrase is
    // kept.
    const QString previous = QStringLiteral("vault.dat.previous");
    // Mail lies in both the vault and the Syncthing copy with equal content, so it earns no
    // "taken" line. The "taken" lines follow the copies' name order (shop, then bank) and come
    // only after every "merged" line.
    const VaultFiles twoCopies{
        {"vault.dat", Passphrase, {Mail}}, {Syncthing, Passphrase, {Mail, Bank}}, {Nextcloud, Passphrase, {Shop}}};
    // The copies are taken in name order: Nextcloud's first.
    QTest::newRow("every copy found") << twoCopies << QStringList() << PassphraseLine << 0 << Passphrase
                                      << TEntryList{Mail, Bank, Shop} << QStringList{"vault.dat", previous}
                                      << QByteArray("merged\t@/" + Nextcloud.toUtf8() + "\nmerged\t@/" +
                                                    Syncthing.toUtf8() + "\ntaken\tshop\tcy\ntaken\tbank\tbob\n")
                                      << QByteArray() << QStringList();

    // With Syncthing sealed under OtherPassphrase, the next three rows differ only in the input
    // lines. With no line, or the vault's passphrase a second time, that copy is skipped and the
    // exit code is 1. Nextcloud is still merged, the vault is still written, and the skipped copy
    // stays.
    const VaultFiles otherPassphrase{
        {"vault.dat", Passphrase, {Mail}}, {Syncthing, OtherPassphrase, {Bank}}, {Nextcloud, Passphrase, {Shop}}};
    // Every "merged" line precedes the "taken" lines. The third of these rows therefore cuts this
    // text at "taken" and inserts the Syncthing line before the shared "taken" lines.
    const QByteArray onlyNextcloud = "merged\t@/" + Nextcloud.toUtf8() + "\ntaken\tshop\tcy\n";
    QTest::newRow("copy under another passphrase, no line for it")
        << otherPassphrase << QStringList() << PassphraseLine << 1 << Passphrase << TEntryList{Mail, Shop}
        << QStringList{"vault.dat", previous, Syncthing} << onlyNextcloud
        << QByteArray("Skipped \"@/" + Syncthing.toUtf8() + "\": ") << QStringList{Syncthing};
    QTest::newRow("copy under another passphrase, a wrong line for it")
        << otherPassphrase << QStringList() << PassphraseLine + PassphraseLine << 1 << Passphrase
        << TEntryList{Mail, Shop} << QStringList{"vault.dat", previous, Syncthing} << onlyNextcloud
        << QByteArray("Skipped \"@/" + Syncthing.toUtf8() + "\": Wrong master password") << QStringList{Syncthing};
    QTest::newRow("copy under another passphrase, its line given")
        << otherPassphrase << QStringList() << PassphraseLine + OtherLine << 0 << Passphrase
        << TEntryList{Bank, Mail, Shop} << QStringList{"vault.dat", previous}
        << QByteArray(onlyNextcloud.left(onlyNextcloud.indexOf("taken")) + "merged\t@/" + Syncthing.toUtf8() +
                      "\ntaken\tshop\tcy\ntaken\tbank\tbob\n")
        << QByteArray() << QStringList();

    // other.dat has no conflict-copy name, so it is merged only when named on the command line.
    const VaultFiles otherFile{{"vault.dat", Passphrase, {Mail}}, {"other.dat", OtherPassphrase, {Bank}}};
    // A file the user names is the user's: merged, never removed.
    QTest::newRow("a named file") << otherFile << QStringList{"other.dat"} << PassphraseLine + OtherLine << 0
                                  << Passphrase << TEntryList{Bank, Mail}
                                  << QStringList{"other.dat", "vault.dat", previous}
                                  << QByteArray("merged\tother.dat\ntaken\tbank\tbob\n") << QByteArray()
                                  << QStringList{"other.dat"};
    // No step back under the passphrase that is not kept.
    QTest::newRow("keeping the other file's passphrase")
        << otherFile << QStringList{"other.dat", "--passphrase-of", "other.dat"} << PassphraseLine + OtherLine << 0
        << OtherPassphrase << TEntryList{Bank, Mail} << QStringList{"other.dat", "vault.dat"}
        << QByteArray("merged\tother.dat\ntaken\tbank\tbob\n") << QByteArray() << QStringList{"other.dat"};
    // "./vault.dat" names the vault by another spelling. It is recognised and skipped, the exit
    // code is 1, and nothing is written, so no backup appears.
    QTest::newRow("the vault itself named")
        << otherFile << QStringList{"./vault.dat"} << PassphraseLine << 1 << Passphrase << TEntryList{Mail}
        << QStringList{"other.dat", "vault.dat"} << QByteArray()
        << QByteArray("Skipped \"./vault.dat\": it is the vault") << QStringList{"vault.dat"};

    // The vault holds mail2 and the copy holds mail3. The later stamp, T3, takes the site "mail".
    // The earlier entry is kept under the site "mail ~" followed by T2, with its own login,
    // password and stamp, and the output reports it with "kept-twice".
    const TRowData mail2{"mail", "ann", "pw-new", T2};
    const TRowData mail3{"mail", "ann", "pw-newer", T3};
    QTest::newRow("an entry changed on both computers")
        << VaultFiles{{"vault.dat", Passphrase, {mail2}}, {Syncthing, Passphrase, {mail3}}} << QStringList()
        << PassphraseLine << 0 << Passphrase << TEntryList{mail3, {"mail ~" + T2, "ann", "pw-new", T2}}
        << QStringList{"vault.dat", previous}
        << QByteArray("merged\t@/" + Syncthing.toUtf8() + "\ntaken\tmail\tann\nkept-twice\tmail ~" + T2.toUtf8() +
                      "\tann\n")
        << QByteArray() << QStringList();
    // With no copy beside it, the program explains on standard error, exits 0 and writes nothing,
    // so there is no backup.
    QTest::newRow("no copy") << VaultFiles{{"vault.dat", Passphrase, {Mail}}} << QStringList() << PassphraseLine << 0
                             << Passphrase << TEntryList{Mail} << QStringList{"vault.dat"} << QByteArray()
                             << QByteArray("No conflict copy lies beside the vault.") << QStringList{"vault.dat"};

    // Refused before anything is merged: nothing is written, no copy removed.
    QTest::newRow("wrong passphrase of the vault")
        << twoCopies << QStringList() << OtherLine << 1 << Passphrase << TEntryList{Mail}
        << QStringList{Nextcloud, "vault.dat", Syncthing} << QByteArray() << QByteArray("Wrong master password")
        << QStringList{"vault.dat", Syncthing, Nextcloud};
    // Syncthing is under OtherPassphrase, and only the vault's line is given, so the file whose
    // passphrase should be kept cannot open. The whole merge is refused, and even Nextcloud, which
    // would open, is neither merged nor removed.
    QTest::newRow("keeping the passphrase of a copy that does not open")
        << otherPassphrase << QStringList{"--passphrase-of", Syncthing} << PassphraseLine << 1 << Passphrase
        << TEntryList{Mail} << QStringList{Nextcloud, "vault.dat", Syncthing} << QByteArray()
        << QByteArray("whose passphrase the vault would keep, does not open")
        << QStringList{"vault.dat", Syncthing, Nextcloud};
    // "--passphrase-of" must name vault.dat or a file being merged. other.dat does not exist here,
    // and the refusal again comes before any write.
    QTest::newRow("keeping the passphrase of a file not merged")
        << twoCopies << QStringList{"--passphrase-of", "other.dat"} << PassphraseLine << 1 << Passphrase
        << TEntryList{Mail} << QStringList{Nextcloud, "vault.dat", Syncthing} << QByteArray()
        << QByteArray("which is neither the vault nor a file to merge")
        << QStringList{"vault.dat", Syncthing, Nextcloud};
}

void tst_MergeCli::merge() {
    QFETCH(VaultFiles, files);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, keptPassphrase);
    QFETCH(TEntryList, merged);
    QFETCH(QStringList, remaining);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);
    QFETCH(QStringList, untouched);
    WriteFiles(files);

    // Every row runs "merge vault.dat", followed by the row's own arguments.
    const ProcessRun run = Run(QStringList{"merge", "vault.dat"} + arguments, input);
    // The error column is only a part of standard error. An empty column matches any standard
    // error, because contains() finds an empty array in anything.
    QVERIFY2(run.err.contains(InFolder(error)), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, InFolder(output));
    // Decrypting with keptPassphrase and comparing JSON checks both the merged entries and the
    // passphrase the vault is sealed under.
    QCOMPARE(StoredDocument(FFolder->filePath("vault.dat"), keptPassphrase), EntriesToJson(merged));
    QCOMPARE(FolderEntries(), remaining);
    for (const QString &name : untouched)
        QVERIFY2(Untouched(name), qPrintable(name));
}

void tst_MergeCli::writesMergeCopiesFirst_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("passphraseAfter");
    QTest::addColumn<QByteArray>("listing");

    const QString newPassphrase = QStringLiteral("a brand new passphrase");
    // These are the entries after the Syncthing copy is merged into a vault holding Mail and Bank.
    // Nextcloud's zoo entry never appears, because no line opens that copy.
    const QByteArray both = "mail\tann\nbank\tbob\nshop\tcy\n";
    // The input is the vault's passphrase followed by the new entry's password.
    QTest::newRow("add") << QStringList{"add", "vault.dat", "new", "nia"} << PassphraseLine + "pw-new\n"
                         << Passphrase << both + "new\tnia\n";
    // The entry these change exists only in the copy.
    QTest::newRow("edit") << QStringList{"edit", "vault.dat", "shop", "--login", "cyril"} << PassphraseLine
                          << Passphrase << QByteArray("mail\tann\nbank\tbob\nshop\tcyril\n");
    // Like edit, rm succeeds only because the copy is merged before the command runs, since shop
    // exists only there.
    QTest::newRow("rm") << QStringList{"rm", "vault.dat", "shop"} << PassphraseLine << Passphrase
                        << QByteArray("mail\tann\nbank\tbob\n");
    // The input is the old passphrase, then the new one twice. Listing under the new passphrase
    // shows the merged entries were re-sealed along with the change.
    QTest::newRow("passwd") << QStringList{"passwd", "vault.dat"}
                            << PassphraseLine + (newPassphrase + '\n' + newPassphrase + '\n').toUtf8() << newPassphrase
                            << both;
}

void tst_MergeCli::writesMergeCopiesFirst() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, passphraseAfter);
    QFETCH(QByteArray, listing);
    // Syncthing opens under the vault's passphrase and adds Shop. Nextcloud is sealed under
    // another passphrase and holds an entry found nowhere else.
    WriteFiles({{"vault.dat", Passphrase, {Mail, Bank}},
                {Syncthing, Passphrase, {Mail, Bank, Shop}},
                {Nextcloud, OtherPassphrase, {{"zoo", "zed", "pw-zoo", T1}}}});

    // No line is given for Nextcloud, so the command merges only Syncthing and must still succeed.
    const ProcessRun run = Run(arguments, input);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.err.contains(InFolder("Merged the conflict copy \"@/" + Syncthing.toUtf8() + "\" into the vault.")),
             run.err.constData());
    QVERIFY2(run.err.contains(InFolder("Conflict copy \"@/" + Nextcloud.toUtf8() + "\" is left as it is")),
             run.err.constData());
    // The merged copy is removed, and the copy that did not open keeps its bytes.
    QVERIFY(!QFileInfo::exists(FFolder->filePath(Syncthing)));
    QVERIFY(Untouched(Nextcloud));

    // A second run lists the vault under the passphrase that holds after the command, proving what
    // the first run wrote.
    const ProcessRun list = Run({"list", "vault.dat"}, (passphraseAfter + '\n').toUtf8());
    QCOMPARE(list.out, listing);
}

void tst_MergeCli::failedWriteRemovesNoCopy_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("merge") << QStringList{"merge", "vault.dat"} << PassphraseLine;
    QTest::newRow("add") << QStringList{"add", "vault.dat", "new"} << PassphraseLine + "pw-new\n";
}

// The copy adds Bank and Shop, so the merged document and its sealed file are larger than the
// vault written here.
void tst_MergeCli::failedWriteRemovesNoCopy() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    WriteFiles({{"vault.dat", Passphrase, {Mail}}, {Syncthing, Passphrase, {Mail, Bank, Shop}}});

    ProcessRun run;
    {
        // The vault as it is fits; the merged one, larger, does not.
        const FileSizeLimit full(static_cast<rlim_t>(FBytes["vault.dat"].size()));
        // Without the limit in force, the write would succeed and the checks below would fail for
        // another reason.
        QVERIFY(full.IsApplied());
        // The scope ends the limit before the checks below run.
        run = Run(arguments, input);
    }
    // "File too large" is the system's text for a write past the file size limit. The program
    // passes it on.
    QVERIFY2(run.err.contains("File too large"), run.err.constData());
    QCOMPARE(run.exitCode, 1);
    // No "merged" or "taken" line is printed when the write fails.
    QCOMPARE(run.out, QByteArray());
    QVERIFY(Untouched("vault.dat"));
    QVERIFY(Untouched(Syncthing));
    // Besides the two untouched files, no temporary file or backup is left behind.
    QCOMPARE(FolderEntries(), (QStringList{"vault.dat", Syncthing}));
}

void tst_MergeCli::readingCommandsNameCopies_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    // Each reading command prints only what the vault itself holds. The copy is sealed under
    // OtherPassphrase and is never merged by these commands.
    QTest::newRow("list") << QStringList{"list", "vault.dat"} << QByteArray("mail\tann\n");
    QTest::newRow("show") << QStringList{"show", "vault.dat", "mail"} << QByteArray("pw-mail\n");
    QTest::newRow("verify") << QStringList{"verify", "vault.dat"} << QByteArray("OK\n");
}

void tst_MergeCli::readingCommandsNameCopies() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    WriteFiles({{"vault.dat", Passphrase, {Mail}}, {Syncthing, OtherPassphrase, {Bank}}});

    const ProcessRun run = Run(arguments, PassphraseLine);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
    // Standard error must be exactly this one notice line, naming the copy by its canonical path.
    QCOMPARE(run.err, InFolder("Conflict copy \"@/" + Syncthing.toUtf8() +
                               "\" lies beside the vault: keyhaven-vault merge merges it into the vault.\n"));
    // Reading commands write neither the vault nor the copy.
    QVERIFY(Untouched("vault.dat"));
    QVERIFY(Untouched(Syncthing));
}

QTEST_GUILESS_MAIN(tst_MergeCli)
#include "tst_MergeCli.moc"
