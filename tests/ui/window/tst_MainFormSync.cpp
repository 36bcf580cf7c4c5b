// The window on a vault that another computer changes through a synced folder: what it
// wrote comes into the table by itself while nothing is unsaved, and is merged with the
// window's changes at the next write, both sides kept.
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TEntryGrid.h"
#include "TStatusText.h"
#include "TVaultSync.h"
#include "TestFiles.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using Steps = QList<ModalAnswerer::Step>;
using A = ModalAnswerer;

namespace {

// init writes this under Passphrase into each test's vault.dat.
const QString TwoEntries =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"}])");
// TwoEntries with an entry another computer added.
const QString WithCafe =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"},)"
                   R"({"Name":"cafe","Login":"carl","Password":"pw3","UpdatedAt":"2026-01-03 10:00:00"}])");
// The same as the window writes them sorted by Site, cafe added last.
const QString SortedWithCafe =
    QStringLiteral(R"([{"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"},)"
                   R"({"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"cafe","Login":"carl","Password":"pw3","UpdatedAt":"2026-01-03 10:00:00"}])");
// TwoEntries with mail's password changed on another computer.
const QString MailChanged =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"disk","UpdatedAt":"2026-01-03 10:00:00"},)"
                   R"({"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"}])");
// The passphrase another computer is taken to have changed to.
const QString NewPassphrase = QStringLiteral("battery staple");
// File names in the shapes sync tools give to a conflicting copy of vault.dat.
const QString SyncthingCopy = QStringLiteral("vault.sync-conflict-20261215-220447-W623RPV.dat");
const QString NextcloudCopy = QStringLiteral("vault (conflicted copy 2026-12-15 220447).dat");

// The Site and Login of each row the table shows, top down.
QStringList ShownEntries(TMainForm &form) {
    // Joins Name and Login with '/', as in "bank/bob". Blank rows are skipped, and rows the find
    // hides are not in the table.
    QStringList shown;
    TEntryTable &table = form.Entries();
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row)
        if (table.RowHasData(row))
            shown << table.Cell(TEntryTable::NameColumn, row) + u'/' + table.Cell(TEntryTable::LoginColumn, row);
    return shown;
}

// Returns nullptr if the form has no child by that name.
TEntryGrid *Grid(TMainForm &form) {
    return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
}

// Puts the focus on the row showing site.
bool FocusSite(TMainForm &form, const QString &site) {
    // Scans every row below the fixed ones and focuses the login cell of the first row whose Name
    // equals site. It returns false when no row matches, which the QVERIFY calls turn into a
    // failure.
    for (int row = TEntryTable::FixedRows; row < form.Entries().RowCount(); ++row) {
        if (form.Entries().Cell(TEntryTable::NameColumn, row) == site) {
            Grid(form)->FocusColumnThenRow(TEntryTable::LoginColumn, row);
            return true;
        }
    }
    return false;
}

// Reads the Name of the grid's current row, or an empty string on a blank row.
QString FocusedSite(TMainForm &form) {
    return form.Entries().Cell(TEntryTable::NameColumn, Grid(form)->Row());
}

// Types a new entry into the first blank row, as a user would leave it unsaved.
void TypeNewEntry(TMainForm &form) {
    TEntryTable &table = form.Entries();
    // EntryCount rows of data follow the fixed rows, so this is the first blank row: the third
    // data row for TwoEntries.
    const int row = TEntryTable::FixedRows + table.EntryCount();
    table.SetCell(TEntryTable::NameColumn, row, QStringLiteral("shop"));
    table.SetCell(TEntryTable::LoginColumn, row, QStringLiteral("sam"));
    table.SetRowPassword(row, QStringLiteral("pw4"));
    // Sets the cells directly rather than through key events. The stamp refresh marks the row as
    // changed now.
    table.RefreshStamp(row);
}

// Writes a conflict copy beside the vault, as a sync tool leaves it, its file time moved
// by ageSeconds from now.
bool WriteCopy(const VaultFolder &folder, const QString &name, const QString &passphrase, const QString &document,
               qint64 ageSeconds = 0) {
    // Encrypts the document under passphrase into the copy's file. On failure the error is logged
    // and false is returned.
    QString error;
    if (!SaveVaultBytes(folder.FilePath(name), passphrase, document.toUtf8(), error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // Reopens the file only to move its modification time. A negative ageSeconds puts it in the
    // future: -3600 dates it one hour ahead of now.
    QFile copy(folder.FilePath(name));
    return copy.open(QIODevice::ReadWrite) &&
           copy.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

// The files in the folder that open with passphrase.
QStringList FilesOpeningWith(const VaultFolder &folder, const QString &passphrase) {
    // Tries to decrypt every file in the folder with passphrase and lists those that open. An
    // empty result proves that no file under a dropped passphrase is left.
    QStringList opening;
    for (const QString &name : QDir(folder.Path()).entryList(QDir::Files)) {
        QByteArray document;
        QString error;
        if (LoadVaultBytes(folder.FilePath(name), passphrase, document, error))
            opening << name;
    }
    return opening;
}

} // namespace

class tst_MainFormSync : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void init();
    void changeOnDiskReloadsWithoutUnsavedChanges_data();
    void changeOnDiskReloadsWithoutUnsavedChanges();
    void unsavedChangesWaitForTheNextWrite();
    void changeWhileWritingWaitsForTheWrite_data();
    void changeWhileWritingWaitsForTheWrite();
    void writeMergesDiskChange_data();
    void writeMergesDiskChange();
    void bothSidesChangedAsksMergeReplaceCancel_data();
    void bothSidesChangedAsksMergeReplaceCancel();
    void changeWhileAskedIsMergedAnew();
    void conflictCopyIsMergedAndRemoved_data();
    void conflictCopyIsMergedAndRemoved();
    void copyUnderAnotherPassphraseWaitsForTheOffer_data();
    void copyUnderAnotherPassphraseWaitsForTheOffer();
    void vaultUnderAnotherPassphraseWaitsForTheOffer_data();
    void vaultUnderAnotherPassphraseWaitsForTheOffer();

private:
    std::unique_ptr<VaultFolder> FFolder;
    ModalAnswerer FAnswerer;
};

// Runs before each test function. A failed write fails that test function rather than the whole
// run.
void tst_MainFormSync::init() {
    FFolder = std::make_unique<VaultFolder>();
    QVERIFY(FFolder->WriteVault(Passphrase, TwoEntries));
}

// sorted rows also save once after sorting, so the disk starts in the window's order.
void tst_MainFormSync::changeOnDiskReloadsWithoutUnsavedChanges_data() {
    QTest::addColumn<bool>("sorted"); // by Site, with Ctrl+1
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("stored order") << false << QString() << QStringList{"mail/ann", "bank/bob", "cafe/carl"};
    QTest::newRow("sorted by Site") << true << QString() << QStringList{"bank/bob", "cafe/carl", "mail/ann"};
    // Find text "n" matches bank by Site and mail by its login "ann", but neither cafe nor carl.
    QTest::newRow("finding") << false << QStringLiteral("n") << QStringList{"mail/ann", "bank/bob"};
    QTest::newRow("sorted and finding") << true << QStringLiteral("n") << QStringList{"bank/bob", "mail/ann"};
}

void tst_MainFormSync::changeOnDiskReloadsWithoutUnsavedChanges() {
    QFETCH(bool, sorted);
    QFETCH(QString, find);
    QFETCH(QStringList, shown);
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    TEntryGrid *grid = Grid(*form);
    grid->setFocus();
    if (sorted) {
        // Ctrl+1 sorts by Site, and the save writes that order, so the other computer starts from
        // bank, mail.
        QTest::keyClick(grid, Qt::Key_1, Qt::ControlModifier);
        form->btnSaveClick();
    }
    if (!find.isEmpty())
        form->findChild<QLineEdit *>(QStringLiteral("FFindField"))->setText(find);
    QVERIFY(FocusSite(*form, QStringLiteral("bank")));
    // A copy of the vault's bytes before the change, compared at the end to show the final save
    // wrote something new.
    const QByteArray ownVault = FFolder->VaultBytes();

    // The other computer appends cafe to what it got from this one.
    FAnswerer.SetSteps({});
    QVERIFY(FFolder->WriteVault(Passphrase, sorted ? SortedWithCafe : WithCafe));
    // Said quietly, and announced: the status bar's name changes.
    auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
    // QTRY_VERIFY2 waits for the reload, which comes only after the folder has settled. On failure
    // it prints the visible status text.
    QTRY_VERIFY2(status->accessibleName().contains(QStringLiteral("updatedFromDisk")), qPrintable(status->Text()));
    QCOMPARE(ShownEntries(*form), shown);
    // Rows the find hides are set aside rather than shown, so the two always add up to three.
    // Finding "n" shows two and sets aside cafe.
    QCOMPARE(form->Entries().SetAsideCount() + ShownEntries(*form).size(), 3);
    QCOMPARE(FocusedSite(*form), QStringLiteral("bank"));
    QCOMPARE(Grid(*form)->Col(), int(TEntryTable::LoginColumn));
    QCOMPARE(form->Entries().FindText(), find);
    QVERIFY(FAnswerer.Seen().isEmpty());
    // The vault on disk is the window's own again: Save merges nothing, and writes only
    // the window's sort order.
    const bool unsaved = status->Text().contains(QChar(0x25CF));
    QCOMPARE(unsaved, sorted);
    form->btnSaveClick();
    QVERIFY(FAnswerer.Seen().isEmpty());
    const QString vault = FFolder->ReadVault(Passphrase);
    if (sorted)
        QVERIFY(vault.indexOf(QStringLiteral("bank")) < vault.indexOf(QStringLiteral("cafe")) &&
                vault.indexOf(QStringLiteral("cafe")) < vault.indexOf(QStringLiteral("mail")));
    else
        QCOMPARE(vault, WithCafe);
    QVERIFY(FFolder->VaultBytes() != ownVault);
}

// With unsaved typing in the table, a change on disk is neither loaded nor overwritten until the
// user writes.
void tst_MainFormSync::unsavedChangesWaitForTheNextWrite() {
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    TypeNewEntry(*form);
    QVERIFY(FFolder->WriteVault(Passphrase, WithCafe));
    // Longer than the folder takes to settle: the window's typing is not replaced.
    QTest::qWait(1000);
    QCOMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob", "shop/sam"}));
    QCOMPARE(FFolder->ReadVault(Passphrase), WithCafe);
}

void tst_MainFormSync::changeWhileWritingWaitsForTheWrite_data() {
    QTest::addColumn<QString>("arriving"); // the vault itself, or a conflict copy beside it
    QTest::newRow("vault") << QStringLiteral("vault.dat");
    QTest::newRow("conflict copy") << SyncthingCopy;
}

void tst_MainFormSync::changeWhileWritingWaitsForTheWrite() {
    QFETCH(QString, arriving);
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    auto *sync = form->findChild<TVaultSync *>();
    QVERIFY(sync);
    FAnswerer.SetSteps({});
    // The window writes the vault on another thread meanwhile.
    sync->SetWriting(true);
    if (arriving == SyncthingCopy)
        QVERIFY(WriteCopy(*FFolder, arriving, Passphrase, WithCafe));
    else
        QVERIFY(FFolder->WriteVault(Passphrase, WithCafe));
    // Longer than the folder takes to settle: neither the table nor the folder is touched.
    QTest::qWait(1000);
    QCOMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob"}));
    // The copy file exists only in the conflict-copy row and is left in place while the write
    // lasts.
    QCOMPARE(QFile::exists(FFolder->FilePath(SyncthingCopy)), arriving == SyncthingCopy);

    // Ending the write lets the waiting change in. A copy is merged into vault.dat and then
    // removed, and in both rows the vault ends up equal to WithCafe.
    sync->SetWriting(false);
    QTRY_COMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob", "cafe/carl"}));
    QVERIFY(!QFile::exists(FFolder->FilePath(SyncthingCopy)));
    QCOMPARE(FFolder->ReadVault(Passphrase), WithCafe);
    QVERIFY(FAnswerer.Seen().isEmpty());
}

void tst_MainFormSync::writeMergesDiskChange_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("saved"); // the Sites in the vault afterwards
    const QStringList all{"mail", "bank", "cafe", "shop"};
    // Every command that writes must merge cafe from the disk. delete removes mail, the focused
    // entry, and keeps the rest.
    QTest::newRow("save") << "save" << all;
    QTest::newRow("lock") << "lock" << all;
    QTest::newRow("close, save") << "close" << all;
    QTest::newRow("change master") << "change master" << all;
    QTest::newRow("delete") << "delete" << QStringList{"bank", "cafe", "shop"};
}

void tst_MainFormSync::writeMergesDiskChange() {
    QFETCH(QString, command);
    QFETCH(QStringList, saved);
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    TypeNewEntry(*form);
    QVERIFY(FocusSite(*form, QStringLiteral("mail")));
    // Another computer adds cafe meanwhile.
    QVERIFY(FFolder->WriteVault(Passphrase, WithCafe));

    // The dialog after a merge names each entry taken from the other side, here cafe and its
    // login, joined by an en dash.
    const QString merged = QStringLiteral("appTitle: mergedWithDisk\n\nmergeFromOther\n  cafe \u2013 carl");
    Steps steps;
    QStringList shown;
    // Dialogs come in a fixed order: change master asks three passphrase prompts first, and close
    // asks about unsaved changes first. Every command then shows the merge notice, and change
    // master ends with its done notice.
    if (command == "change master") {
        steps << A::Type(Passphrase) << A::Type(NewPassphrase) << A::Type(NewPassphrase);
        shown << "changeMaster: enterCurrentMaster"
              << "changeMaster: enterNewMaster"
              << "changeMaster: repeatNewMaster";
    }
    if (command == "close") {
        // From the default button, two presses of Left, then Return; the data row expects the save
        // to go ahead.
        steps << A::Run([](QDialog *dialog) {
            QTest::keyClick(dialog, Qt::Key_Left);
            QTest::keyClick(dialog, Qt::Key_Left);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        shown << "appTitle: unsavedChanges";
    }
    steps << A::Enter();
    shown << merged;
    if (command == "change master") {
        steps << A::Enter();
        shown << "changeMaster: changeMasterDone";
    }
    FAnswerer.SetSteps(steps);
    if (command == "save")
        form->btnSaveClick();
    else if (command == "lock")
        form->btnLockClick();
    else if (command == "close")
        form->close();
    else if (command == "change master")
        form->btnChangeMasterClick();
    else
        form->btnDeleteClick();

    QCOMPARE(FAnswerer.Seen(), shown);
    // After change master the vault opens only with NewPassphrase.
    const QString vault = FFolder->ReadVault(command == "change master" ? NewPassphrase : Passphrase);
    for (const char *site : {"mail", "bank", "cafe", "shop"})
        QCOMPARE(vault.contains(QStringLiteral("\"Name\":\"%1\"").arg(site)), saved.contains(QLatin1String(site)));
    // lock and close leave the window hidden, so the table checks apply only to the other
    // commands.
    const bool open = command != "lock" && command != "close";
    QCOMPARE(form->isVisible(), open);
    if (!open)
        return;
    // The table shows what was written, saved, with the focus where it was.
    QCOMPARE(ShownEntries(*form).size(), saved.size());
    QVERIFY(ShownEntries(*form).contains(QStringLiteral("cafe/carl")));
    // delete removed mail, so the focus cannot still be on it.
    if (command != "delete")
        QCOMPARE(FocusedSite(*form), QStringLiteral("mail"));
    QVERIFY(!form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"))->Text().contains(QChar(0x25CF)));
}

// In the question dialog, Enter merges, Right then Return replaces, and Escape cancels.
void tst_MainFormSync::bothSidesChangedAsksMergeReplaceCancel_data() {
    QTest::addColumn<Steps>("answer");
    QTest::addColumn<QString>("outcome"); // "merge", "replace" or "cancel"
    QTest::newRow("Enter merges") << Steps{A::Enter()} << "merge";
    QTest::newRow("Replace") << Steps{A::Run([](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Right);
        QTest::keyClick(dialog, Qt::Key_Return);
    })} << "replace";
    QTest::newRow("Escape cancels") << Steps{A::Escape()} << "cancel";
}

void tst_MainFormSync::bothSidesChangedAsksMergeReplaceCancel() {
    QFETCH(Steps, answer);
    QFETCH(QString, outcome);
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    // mail is the first entry, so it sits in the first row below the fixed rows.
    const int mailRow = TEntryTable::FixedRows;
    form->Entries().SetRowPassword(mailRow, QStringLiteral("local"));
    form->Entries().RefreshStamp(mailRow);
    QVERIFY(FFolder->WriteVault(Passphrase, MailChanged));
    const QByteArray disk = FFolder->VaultBytes();

    // The extra Enter answers the notice that follows a merge; in the other outcomes it goes
    // unused.
    FAnswerer.SetSteps(answer << A::Enter());
    form->btnSaveClick();

    QCOMPARE(FAnswerer.Seen().value(0), QStringLiteral("appTitle: mergeKeepsTwice"));
    const QString vault = FFolder->ReadVault(Passphrase);
    if (outcome == "cancel") {
        QCOMPARE(FAnswerer.Seen().size(), 1);
        // Cancel writes nothing: the disk bytes are unchanged and the local password is still in
        // the table.
        QCOMPARE(FFolder->VaultBytes(), disk);
        QCOMPARE(form->Entries().PasswordForRow(mailRow), QStringLiteral("local"));
        return;
    }
    QVERIFY(vault.contains(QStringLiteral("\"Password\":\"local\"")));
    QCOMPARE(vault.contains(QStringLiteral("\"Password\":\"disk\"")), outcome == "merge");
    if (outcome == "replace") {
        QCOMPARE(FAnswerer.Seen().size(), 1);
        // What the other computer wrote is the step back.
        QCOMPARE(ReadAll(FFolder->FilePath(QStringLiteral("vault.dat.previous"))), disk);
        return;
    }
    // The disk's version is kept as a second entry, marked, and the user is told.
    QVERIFY(vault.contains(QStringLiteral("\"Name\":\"mail ~2026-01-03")));
    QCOMPARE(FAnswerer.Seen().size(), 2);
    QVERIFY2(FAnswerer.Seen().at(1).contains(QStringLiteral("mergeKeptTwice\n  mail ~2026-01-03")),
             qPrintable(FAnswerer.Seen().at(1)));
    QCOMPARE(ShownEntries(*form).size(), 3);
}

// A change that arrives while the merge question is open must be merged into the write too, so the
// question is asked again.
void tst_MainFormSync::changeWhileAskedIsMergedAnew() {
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    const int mailRow = TEntryTable::FixedRows;
    form->Entries().SetRowPassword(mailRow, QStringLiteral("local"));
    form->Entries().RefreshStamp(mailRow);
    QVERIFY(FFolder->WriteVault(Passphrase, MailChanged));
    // While the question is open the other computer adds cafe too.
    const QString mailChangedWithCafe =
        QString(MailChanged)
            .replace(QStringLiteral("}]"),
                     QStringLiteral(
                         R"(},{"Name":"cafe","Login":"carl","Password":"pw3","UpdatedAt":"2026-01-03 10:00:00"}])"));
    // The first answer writes the new disk version before pressing Return. The second Enter
    // answers the question asked anew, and the last Enter answers the notice; StepsLeft() of 0
    // shows all three were used.
    FAnswerer.SetSteps({A::Run([&](QDialog *dialog) {
                            QVERIFY(FFolder->WriteVault(Passphrase, mailChangedWithCafe));
                            QTest::keyClick(dialog, Qt::Key_Return);
                        }),
                        A::Enter(), A::Enter()});
    form->btnSaveClick();

    QCOMPARE(FAnswerer.Seen().mid(0, 2), QStringList(2, QStringLiteral("appTitle: mergeKeepsTwice")));
    QCOMPARE(FAnswerer.StepsLeft(), 0);
    const QString vault = FFolder->ReadVault(Passphrase);
    for (const QString &part : {QStringLiteral("\"Password\":\"local\""), QStringLiteral("\"Password\":\"disk\""),
                                QStringLiteral("\"Name\":\"cafe\"")})
        QVERIFY2(vault.contains(part), qPrintable(part));
}

// Each row gives a copy's name and content, whether it exists before the window opens, and the
// dialog text expected, if any.
void tst_MainFormSync::conflictCopyIsMergedAndRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("atStart"); // there before the window opened, or arrived later
    QTest::addColumn<QString>("told"); // the dialog, when entries were kept twice
    QTest::newRow("at start") << SyncthingCopy << WithCafe << true << QString();
    QTest::newRow("arriving") << NextcloudCopy << WithCafe << false << QString();
    // Two-way: mail differs on both sides, the later stamp wins and the other is kept too.
    QTest::newRow("same entry changed")
        << SyncthingCopy << MailChanged << false
        << QStringLiteral("appTitle: copiesMerged\n\nmergeFromOther\n  mail \u2013 ann\n\nmergeKeptTwice\n  mail "
                          "~2026-01-02 03:04:05 \u2013 ann");
}

void tst_MainFormSync::conflictCopyIsMergedAndRemoved() {
    QFETCH(QString, name);
    QFETCH(QString, document);
    QFETCH(bool, atStart);
    QFETCH(QString, told);
    // atStart rows write the copy before the window opens; the other rows write it while the
    // window is open.
    if (atStart)
        QVERIFY(WriteCopy(*FFolder, name, Passphrase, document));
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    FAnswerer.SetSteps({A::Enter()});
    if (!atStart)
        QVERIFY(WriteCopy(*FFolder, name, Passphrase, document));

    // QTRY_VERIFY waits until the copy is merged and deleted.
    QTRY_VERIFY(!QFile::exists(FFolder->FilePath(name)));
    const QString vault = FFolder->ReadVault(Passphrase);
    // A copy that only adds entries is merged quietly and announced through the status band. A
    // copy that changes the same entry shows a dialog, answered by the single queued Enter.
    if (document == WithCafe) {
        QCOMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob", "cafe/carl"}));
        QVERIFY(vault.contains(QStringLiteral("\"Name\":\"cafe\"")));
        auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
        QVERIFY2(status->accessibleName().contains(QStringLiteral("copiesMerged")), qPrintable(status->Text()));
        QVERIFY(FAnswerer.Seen().isEmpty());
    } else {
        // Both versions of mail are written, each with its own password.
        QVERIFY(vault.contains(QStringLiteral("\"Password\":\"disk\"")) &&
                vault.contains(QStringLiteral("\"Password\":\"pw1\"")));
        QTRY_COMPARE(FAnswerer.Seen(), QStringList{told});
        QCOMPARE(ShownEntries(*form).size(), 3);
    }
}

void tst_MainFormSync::copyUnderAnotherPassphraseWaitsForTheOffer_data() {
    // A positive age dates the copy before vault.dat, a negative one after it.
    QTest::addColumn<qint64>("copyAge"); // seconds; negative: written after vault.dat
    QTest::addColumn<Steps>("answers");  // to the passphrase prompt, then to the question
    QTest::addColumn<QString>("kept");   // the passphrase the vault keeps; empty: nothing merged
    const auto chooseRight = A::Run([](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Right);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::newRow("older copy: Enter keeps this passphrase")
        << qint64(3600) << Steps{A::Type(NewPassphrase), A::Enter()} << Passphrase;
    QTest::newRow("newer copy: Enter keeps the copy's")
        << qint64(-3600) << Steps{A::Type(NewPassphrase), A::Enter()} << NewPassphrase;
    QTest::newRow("older copy: the copy's chosen")
        << qint64(3600) << Steps{A::Type(NewPassphrase), chooseRight} << NewPassphrase;
    QTest::newRow("wrong passphrase") << qint64(3600) << Steps{A::Type(QStringLiteral("battery stapler")), A::Enter()}
                                      << QString();
    QTest::newRow("prompt cancelled") << qint64(3600) << Steps{A::Escape()} << QString();
    QTest::newRow("question cancelled") << qint64(3600) << Steps{A::Type(NewPassphrase), A::Escape()} << QString();
}

void tst_MainFormSync::copyUnderAnotherPassphraseWaitsForTheOffer() {
    QFETCH(qint64, copyAge);
    QFETCH(Steps, answers);
    QFETCH(QString, kept);
    // Another computer changed the passphrase and added cafe; this one saved since.
    QVERIFY(WriteCopy(*FFolder, NextcloudCopy, NewPassphrase, WithCafe, copyAge));
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    FAnswerer.SetSteps({});

    // Named in the band, with the offer, and never a prompt by itself.
    auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
    QTRY_VERIFY2(status->accessibleName().contains(QStringLiteral("copyUnopened")), qPrintable(status->Text()));
    QVERIFY(status->accessibleName().contains(NextcloudCopy));
    auto *offer = form->findChild<QPushButton *>(QStringLiteral("FPendingCommand"));
    QVERIFY(offer && offer->isVisible());
    QCOMPARE(offer->text(), QStringLiteral("openOtherPassphrase"));
    QVERIFY(offer->focusPolicy() & Qt::TabFocus);
    // Half a second with no dialog shows the offer waits for the user, and the copy stays in the
    // folder meanwhile.
    QTest::qWait(500);
    QVERIFY(FAnswerer.Seen().isEmpty());
    QVERIFY(QFile::exists(FFolder->FilePath(NextcloudCopy)));

    FAnswerer.SetSteps(answers);
    offer->setFocus();
    // Space activates the focused offer button, as a keyboard user would.
    QTest::keyClick(offer, Qt::Key_Space);
    QCOMPARE(FAnswerer.StepsLeft(), 0);
    QCOMPARE(FAnswerer.Seen().value(0), QStringLiteral("openOtherPassphrase: enterOtherPassphrase"));
    // An empty kept value means nothing is merged: the copy remains, the vault still holds
    // TwoEntries, and the offer stays visible.
    if (kept.isEmpty()) {
        QVERIFY(QFile::exists(FFolder->FilePath(NextcloudCopy)));
        QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries);
        QVERIFY(offer->isVisible());
        return;
    }
    QCOMPARE(FAnswerer.Seen().value(1),
             QStringLiteral("openOtherPassphrase: otherPassphraseMerge\n\nmergeFromOther\n  cafe \u2013 carl"));
    // The vault is rewritten under the kept passphrase with cafe, and the copy is removed.
    QVERIFY(FFolder->ReadVault(kept).contains(QStringLiteral("\"Name\":\"cafe\"")));
    QVERIFY(!QFile::exists(FFolder->FilePath(NextcloudCopy)));
    const QString notKept = kept == Passphrase ? NewPassphrase : Passphrase;
    // No file in the folder still opens with the passphrase not kept.
    QCOMPARE(FilesOpeningWith(*FFolder, notKept), QStringList());
    QCOMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob", "cafe/carl"}));
    QVERIFY(!offer->isVisible());
    QVERIFY(!status->accessibleName().contains(QStringLiteral("copyUnopened")));
    // The window goes on with the passphrase kept.
    TypeNewEntry(*form);
    // The next save is under the kept passphrase.
    form->btnSaveClick();
    QVERIFY(FFolder->ReadVault(kept).contains(QStringLiteral("\"Name\":\"shop\"")));
}

void tst_MainFormSync::vaultUnderAnotherPassphraseWaitsForTheOffer_data() {
    // How the window meets vault.dat under the other passphrase: it arrives while nothing
    // is unsaved, a save with unsaved typing meets it, or it is there at start-up beside
    // the conflict copy that this computer's vault became, which the typed passphrase opens.
    QTest::addColumn<QString>("met");
    QTest::addColumn<bool>("keepOther"); // Enter keeps the newer vault's; Left this one
    QTest::addColumn<QStringList>("sites");
    const QStringList withoutShop{"mail", "bank", "cafe"};
    const QStringList withShop{"mail", "bank", "cafe", "shop"};
    QTest::newRow("arriving, the newer kept") << "arriving" << true << withoutShop;
    QTest::newRow("arriving, this one kept") << "arriving" << false << withoutShop;
    QTest::newRow("at a save") << "save" << true << withShop;
    QTest::newRow("at start-up, the newer kept") << "start-up" << true << withShop;
    QTest::newRow("at start-up, this one kept") << "start-up" << false << withShop;
}

void tst_MainFormSync::vaultUnderAnotherPassphraseWaitsForTheOffer() {
    QFETCH(QString, met);
    QFETCH(bool, keepOther);
    QFETCH(QStringList, sites);
    // TwoEntries with a shop entry appended by replacing the closing "}]".
    const QString WithShop =
        QString(TwoEntries)
            .replace(QStringLiteral("}]"),
                     QStringLiteral(
                         R"(},{"Name":"shop","Login":"sam","Password":"pw4","UpdatedAt":"2026-01-04 10:00:00"}])"));
    // This computer's own vault, with shop, is the copy, dated an hour back. vault.dat holds the
    // other computer's version under NewPassphrase.
    if (met == "start-up") {
        QVERIFY(WriteCopy(*FFolder, SyncthingCopy, Passphrase, WithShop, 3600));
        QVERIFY(FFolder->WriteVault(NewPassphrase, WithCafe));
    }
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    // Every row sees exactly one prompt, for the current master, while the window opens.
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: enterCurrentMaster"});
    // The Enter is queued for the save row, where the save meets a vault it cannot open and shows
    // that notice.
    FAnswerer.SetSteps({A::Enter()});
    if (met == "save")
        TypeNewEntry(*form);
    if (met != "start-up")
        QVERIFY(FFolder->WriteVault(NewPassphrase, WithCafe));
    if (met == "save") {
        form->btnSaveClick();
        QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: vaultOtherPassphrase"});
        FAnswerer.SetSteps({});
    }
    auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
    QTRY_VERIFY2(status->accessibleName().contains(QStringLiteral("vaultUnopened")), qPrintable(status->Text()));
    // Only the save row has seen a dialog since the window opened.
    QVERIFY(FAnswerer.Seen().isEmpty() || met == "save");

    // The typed NewPassphrase opens the other vault. Enter then keeps its passphrase, and Left
    // then Return keeps this one.
    FAnswerer.SetSteps({A::Type(NewPassphrase), keepOther ? A::Enter() : A::Run([](QDialog *dialog) {
                            QTest::keyClick(dialog, Qt::Key_Left);
                            QTest::keyClick(dialog, Qt::Key_Return);
                        })});
    form->findChild<QPushButton *>(QStringLiteral("FPendingCommand"))->click();
    QCOMPARE(FAnswerer.StepsLeft(), 0);

    const QString kept = keepOther ? NewPassphrase : Passphrase;
    const QString vault = FFolder->ReadVault(kept);
    for (const char *site : {"mail", "bank", "cafe", "shop"})
        QCOMPARE(vault.contains(QStringLiteral("\"Name\":\"%1\"").arg(site)), sites.contains(QLatin1String(site)));
    // No file still opens with the passphrase that was not kept, and the copy is gone.
    QCOMPARE(FilesOpeningWith(*FFolder, keepOther ? Passphrase : NewPassphrase), QStringList());
    QVERIFY(!QFile::exists(FFolder->FilePath(SyncthingCopy)));
    QCOMPARE(ShownEntries(*form).size(), sites.size());
    QVERIFY(!status->accessibleName().contains(QStringLiteral("vaultUnopened")));
    // The window goes on with the passphrase kept.
    FAnswerer.SetSteps({});
    // Renames the first row to "post", so the next save has something to write; it must go through
    // without any dialog.
    form->Entries().SetCell(TEntryTable::NameColumn, TEntryTable::FixedRows, QStringLiteral("post"));
    form->btnSaveClick();
    QVERIFY(FAnswerer.Seen().isEmpty());
    QVERIFY(FFolder->ReadVault(kept).contains(QStringLiteral("\"Name\":\"post\"")));
}

// Supplies main(), which creates the application object and runs every sync test.
QTEST_MAIN(tst_MainFormSync)
#include "tst_MainFormSync.moc"
