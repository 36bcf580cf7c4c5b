// The window on a vault that another computer changes through a synced folder: what it
// wrote comes into the table by itself while nothing is unsaved, and is merged with the
// window's changes at the next write, both sides kept.
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TEntryGrid.h"
#include "TStatusText.h"
#include "TestFiles.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <memory>

using Steps = QList<ModalAnswerer::Step>;
using A = ModalAnswerer;

namespace {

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
const QString NewPassphrase = QStringLiteral("battery staple");

// The Site and Login of each row the table shows, top down.
QStringList ShownEntries(TMainForm &form) {
    QStringList shown;
    TEntryTable &table = form.Entries();
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row)
        if (table.RowHasData(row))
            shown << table.Cell(TEntryTable::NameColumn, row) + u'/' + table.Cell(TEntryTable::LoginColumn, row);
    return shown;
}

TEntryGrid *Grid(TMainForm &form) {
    return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
}

// Puts the focus on the row showing site.
bool FocusSite(TMainForm &form, const QString &site) {
    for (int row = TEntryTable::FixedRows; row < form.Entries().RowCount(); ++row) {
        if (form.Entries().Cell(TEntryTable::NameColumn, row) == site) {
            Grid(form)->FocusColumnThenRow(TEntryTable::LoginColumn, row);
            return true;
        }
    }
    return false;
}

QString FocusedSite(TMainForm &form) {
    return form.Entries().Cell(TEntryTable::NameColumn, Grid(form)->Row());
}

// Types a new entry into the first blank row, as a user would leave it unsaved.
void TypeNewEntry(TMainForm &form) {
    TEntryTable &table = form.Entries();
    const int row = TEntryTable::FixedRows + table.EntryCount();
    table.SetCell(TEntryTable::NameColumn, row, QStringLiteral("shop"));
    table.SetCell(TEntryTable::LoginColumn, row, QStringLiteral("sam"));
    table.SetRowPassword(row, QStringLiteral("pw4"));
    table.RefreshStamp(row);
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
    void writeMergesDiskChange_data();
    void writeMergesDiskChange();
    void bothSidesChangedAsksMergeReplaceCancel_data();
    void bothSidesChangedAsksMergeReplaceCancel();

private:
    std::unique_ptr<VaultFolder> FFolder;
    ModalAnswerer FAnswerer;
};

void tst_MainFormSync::init() {
    FFolder = std::make_unique<VaultFolder>();
    QVERIFY(FFolder->WriteVault(Passphrase, TwoEntries));
}

void tst_MainFormSync::changeOnDiskReloadsWithoutUnsavedChanges_data() {
    QTest::addColumn<bool>("sorted"); // by Site, with Ctrl+1
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("stored order") << false << QString() << QStringList{"mail/ann", "bank/bob", "cafe/carl"};
    QTest::newRow("sorted by Site") << true << QString() << QStringList{"bank/bob", "cafe/carl", "mail/ann"};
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
        QTest::keyClick(grid, Qt::Key_1, Qt::ControlModifier);
        form->btnSaveClick();
    }
    if (!find.isEmpty())
        form->findChild<QLineEdit *>(QStringLiteral("FFindField"))->setText(find);
    QVERIFY(FocusSite(*form, QStringLiteral("bank")));
    const QByteArray ownVault = FFolder->VaultBytes();

    // The other computer appends cafe to what it got from this one.
    FAnswerer.SetSteps({});
    QVERIFY(FFolder->WriteVault(Passphrase, sorted ? SortedWithCafe : WithCafe));
    // Said quietly, and announced: the status bar's name changes.
    auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
    QTRY_VERIFY2(status->accessibleName().contains(QStringLiteral("updatedFromDisk")), qPrintable(status->Text()));
    QCOMPARE(ShownEntries(*form), shown);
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

void tst_MainFormSync::unsavedChangesWaitForTheNextWrite() {
    auto form = OpenWindowOnVault(*FFolder, FAnswerer);
    TypeNewEntry(*form);
    QVERIFY(FFolder->WriteVault(Passphrase, WithCafe));
    // Longer than the folder takes to settle: the window's typing is not replaced.
    QTest::qWait(1000);
    QCOMPARE(ShownEntries(*form), (QStringList{"mail/ann", "bank/bob", "shop/sam"}));
    QCOMPARE(FFolder->ReadVault(Passphrase), WithCafe);
}

void tst_MainFormSync::writeMergesDiskChange_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("saved"); // the Sites in the vault afterwards
    const QStringList all{"mail", "bank", "cafe", "shop"};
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

    const QString merged = QStringLiteral("appTitle: mergedWithDisk\n\nmergeFromOther\n  cafe \u2013 carl");
    Steps steps;
    QStringList shown;
    if (command == "change master") {
        steps << A::Type(Passphrase) << A::Type(NewPassphrase) << A::Type(NewPassphrase);
        shown << "changeMaster: enterCurrentMaster"
              << "changeMaster: enterNewMaster"
              << "changeMaster: repeatNewMaster";
    }
    if (command == "close") {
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
    const QString vault = FFolder->ReadVault(command == "change master" ? NewPassphrase : Passphrase);
    for (const char *site : {"mail", "bank", "cafe", "shop"})
        QCOMPARE(vault.contains(QStringLiteral("\"Name\":\"%1\"").arg(site)), saved.contains(QLatin1String(site)));
    const bool open = command != "lock" && command != "close";
    QCOMPARE(form->isVisible(), open);
    if (!open)
        return;
    // The table shows what was written, saved, with the focus where it was.
    QCOMPARE(ShownEntries(*form).size(), saved.size());
    QVERIFY(ShownEntries(*form).contains(QStringLiteral("cafe/carl")));
    if (command != "delete")
        QCOMPARE(FocusedSite(*form), QStringLiteral("mail"));
    QVERIFY(!form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"))->Text().contains(QChar(0x25CF)));
}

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
    const int mailRow = TEntryTable::FixedRows;
    form->Entries().SetRowPassword(mailRow, QStringLiteral("local"));
    form->Entries().RefreshStamp(mailRow);
    QVERIFY(FFolder->WriteVault(Passphrase, MailChanged));
    const QByteArray disk = FFolder->VaultBytes();

    FAnswerer.SetSteps(answer << A::Enter());
    form->btnSaveClick();

    QCOMPARE(FAnswerer.Seen().value(0), QStringLiteral("appTitle: mergeKeepsTwice"));
    const QString vault = FFolder->ReadVault(Passphrase);
    if (outcome == "cancel") {
        QCOMPARE(FAnswerer.Seen().size(), 1);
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

QTEST_MAIN(tst_MainFormSync)
#include "tst_MainFormSync.moc"
