// The conflict copies of sync tools beside a vault: which names are one, and that only
// regular files beside the vault's real file are listed.
#include "ConflictCopies.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Two checks of conflict copies: a table of names judged by IsConflictCopyName alone, and
// FindConflictCopies run against real files, folders, FIFOs and links in temporary folders.
class tst_ConflictCopies : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void onlyRegularFilesBesideTheRealVault();
};

void tst_ConflictCopies::names_data() {
    // Each row gives a file name, the vault's file name it is judged against, and whether that
    // name counts as a conflict copy of that vault.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("vaultName");
    QTest::addColumn<bool>("isCopy");

    // Most rows judge against this name; the rows with "vault" or "my.vault.dat" show that the
    // copy must end as the vault's own name does, with or without an extension.
    const QString vault = QStringLiteral("vault.dat");
    QTest::newRow("Syncthing") << "vault.sync-conflict-20261215-220447-W623RPV.dat" << vault << true;
    QTest::newRow("Nextcloud") << "vault (conflicted copy 2026-12-15 220447).dat" << vault << true;
    QTest::newRow("Dropbox") << "vault (Ann's conflicted copy 2026-12-15).dat" << vault << true;
    QTest::newRow("Syncthing, no extension") << "vault.sync-conflict-20261215-220447-W623RPV"
                                             << "vault" << true;
    QTest::newRow("Nextcloud, no extension") << "vault (conflicted copy 2026-12-15 220447)"
                                             << "vault" << true;
    QTest::newRow("Syncthing, two dots") << "my.vault.sync-conflict-20261215-220447-W623RPV.dat"
                                         << "my.vault.dat" << true;
    // The name is matched as it is, its dots included.
    QTest::newRow("dot in the name is no wildcard")
        << "vaultxsync-conflict-20261215-220447-W623RPV.dat" << vault << false;
    QTest::newRow("the vault itself") << "vault.dat" << vault << false;
    QTest::newRow("another file's copy") << "notes.sync-conflict-20261215-220447-W623RPV.dat" << vault << false;
    QTest::newRow("another name's case") << "Vault.sync-conflict-20261215-220447-W623RPV.dat" << vault << false;
    QTest::newRow("another extension") << "vault.sync-conflict-20261215-220447-W623RPV.txt" << vault << false;
    // The date has seven digits here, not eight, so its length is part of the match.
    QTest::newRow("Syncthing, short date") << "vault.sync-conflict-2026121-220447-W623RPV.dat" << vault << false;
    // The id has six characters here, not seven.
    QTest::newRow("Syncthing, short id") << "vault.sync-conflict-20261215-220447-W623RP.dat" << vault << false;
    QTest::newRow("a user's own copy") << "vault (copy).dat" << vault << false;
    // A Nextcloud copy needs its date; the words "conflicted copy" alone are not enough.
    QTest::newRow("conflicted copy without a date") << "vault (conflicted copy).dat" << vault << false;
    // The program's own files, and the tools' copies of them, are never merge input.
    QTest::newRow("lock") << "vault.dat.lock" << vault << false;
    QTest::newRow("step back") << "vault.dat.previous" << vault << false;
    QTest::newRow("save temporary") << ".vault.dat.keyhaven-save-Ab12Cd" << vault << false;
    QTest::newRow("copy of the lock") << "vault.dat.sync-conflict-20261215-220447-W623RPV.lock" << vault << false;
    QTest::newRow("copy of the step back")
        << "vault.dat.sync-conflict-20261215-220447-W623RPV.previous" << vault << false;
    // A copy's name with ".previous" appended no longer ends in the vault's extension, so it is
    // not taken as a copy.
    QTest::newRow("step back of a copy") << "vault.sync-conflict-20261215-220447-W623RPV.dat.previous" << vault
                                         << false;
    QTest::newRow("copy of a save temporary")
        << ".vault.dat.sync-conflict-20261215-220447-W623RPV.keyhaven-save-Ab12Cd" << vault << false;
    // The Nextcloud form is refused in the same places as the Syncthing form.
    QTest::newRow("Nextcloud copy of the step back")
        << "vault.dat (conflicted copy 2026-12-15 220447).previous" << vault << false;
}

void tst_ConflictCopies::names() {
    QFETCH(QString, fileName);
    QFETCH(QString, vaultName);
    QFETCH(bool, isCopy);
    // The expected value must match for each row.
    QCOMPARE(IsConflictCopyName(fileName, vaultName), isCopy);
}

void tst_ConflictCopies::onlyRegularFilesBesideTheRealVault() {
    QTemporaryDir synced;
    // A second folder holds a copy-named file of its own, which must never be listed for the vault
    // in the first folder.
    QTemporaryDir elsewhere;
    QVERIFY(synced.isValid() && elsewhere.isValid());
    const QString syncthing = synced.filePath("vault.sync-conflict-20261215-220447-W623RPV.dat");
    const QString nextcloud = synced.filePath("vault (conflicted copy 2026-12-15 220447).dat");
    // "vault.dat.previous" is a regular file beside the vault and is still left out, as the names
    // table requires.
    for (const QString &path : {synced.filePath("vault.dat"), synced.filePath("vault.dat.previous"), syncthing,
                                nextcloud, elsewhere.filePath("vault.sync-conflict-20261215-220448-AAAAAAA.dat")})
        QVERIFY(WriteAll(path, "x"));
    // Named like copies, but no copy a sync tool made.
    QVERIFY(QDir(synced.path()).mkdir("vault.sync-conflict-20261215-220449-BBBBBBB.dat"));
    // mkfifo returns 0 on success; the FIFO and the folder above are named like copies but are not
    // regular files.
    QCOMPARE(mkfifo(QFile::encodeName(synced.filePath("vault.sync-conflict-20261215-220450-CCCCCCC.dat")), 0600), 0);
    // A link to a real copy is not listed, though the file it names is.
    QVERIFY(QFile::link(syncthing, synced.filePath("vault.sync-conflict-20261215-220451-DDDDDDD.dat")));

    // This order matches the names compared byte by byte, since a space sorts before a dot.
    const QStringList expected{nextcloud, syncthing};
    QCOMPARE(FindConflictCopies(synced.filePath("vault.dat")), expected);
    // A vault reached through a link has its copies beside the file the link names.
    const QString link = elsewhere.filePath("vault.dat");
    // The link sits in the second folder, yet the expected list stays the first folder's copies,
    // not the copy-named file beside the link.
    QVERIFY(QFile::link(synced.filePath("vault.dat"), link));
    QCOMPARE(FindConflictCopies(link), expected);
    // A vault in a folder that does not exist yields an empty list rather than a failure.
    QCOMPARE(FindConflictCopies(synced.filePath("missing/vault.dat")), QStringList());
}

QTEST_GUILESS_MAIN(tst_ConflictCopies)
#include "tst_ConflictCopies.moc"
