// The main window's commands once the vault is open: changing the master passphrase,
// Save, Delete, Lock and the auto-lock, with what each leaves in the vault file.
#include "FileSizeLimit.h"
#include "ModalAnswerer.h"
#include "TAutoLock.h"
#include "TEntryGrid.h"
#include "TStatusText.h"
#include "TestFiles.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using Steps = QList<ModalAnswerer::Step>;
using A = ModalAnswerer;

namespace {

const QString NewPassphrase = QStringLiteral("battery staple");
const QString TwoEntries =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"}])");
const QString SecondEntryOnly =
    QStringLiteral(R"([{"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"}])");

} // namespace

class tst_MainFormCommands : public QObject {
    Q_OBJECT
private slots:
    // Registers the theme fonts once for the whole run, before any window is built, so every test
    // draws the window with the same fonts.
    void initTestCase() { RegisterThemeFonts(); }
    // Qt Test calls this before each test function and before each data row, so every case starts
    // with a fresh folder and a freshly written vault.
    void init();
    void changeMaster_data();
    void changeMaster();
    void changeMasterWriteFailureKeepsOldPassphrase();
    void saveAndLock_data();
    void saveAndLock();
    void saveOnAFullDiskKeepsVault_data();
    void saveOnAFullDiskKeepsVault();
    void deleteClearsFocusedEntryAndSaves();
    void nothingToSaveKeepsStepBack_data();
    void nothingToSaveKeepsStepBack();
    void shortcutsRunTheCommands_data();
    void shortcutsRunTheCommands();
    void ctrlDeleteInTheEditorDeletesAWord();
    void vaultChangedOnDiskMergesFirst_data();
    void vaultChangedOnDiskMergesFirst();
    void autoLock_data();
    void autoLock();
    void activityRestartsIdlePeriod();
    void pointerOverControlsIsNoActivity_data();
    void pointerOverControlsIsNoActivity();
    void autoLockCancelsOpenPrompt();
    void autoLockEndsCloseQuestion();
    void busyWindowIsNoIdleTime();
    void windowGoesOnWhileTheVaultIsWritten();
    void closeDuringAWriteComesAfterIt();

private:
    // Opens the window on a vault holding TwoEntries, with the clock at FNow.
    std::unique_ptr<TMainForm> OpenVault();

    // Replaced in init, so the folder from the previous case is destroyed when the next case
    // starts.
    std::unique_ptr<VaultFolder> FFolder;
    // The window reads the time only through the lambda given in OpenVault, so moving this value
    // forward or back simulates idle time without waiting.
    QDateTime FNow;
    // Answers the modal dialogs in the order the steps were set; Seen lists each dialog that
    // appeared as "title: text", and StepsLeft counts the answers not yet used.
    ModalAnswerer FAnswerer;
};

void tst_MainFormCommands::init() {
    FFolder = std::make_unique<VaultFolder>();
    // Each case begins with a vault holding mail (row 1) and bank (row 2), encrypted under
    // Passphrase.
    QVERIFY(FFolder->WriteVault(Passphrase, TwoEntries));
    // A fixed starting time, so the idle arithmetic in the auto-lock tests starts from the same
    // point in every run.
    FNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
}

std::unique_ptr<TMainForm> tst_MainFormCommands::OpenVault() {
    // The first dialog the new window shows is the passphrase prompt, which this step answers.
    FAnswerer.SetSteps({A::Type(Passphrase)});
    // The lambda returns FNow as it stands at each call, so later changes to FNow reach the
    // window's clock.
    auto form = std::make_unique<TMainForm>(FFolder->Path(), FFolder->Path(), [this] { return FNow; });
    // qFatal, because QVERIFY can only return from a void function and this helper returns the
    // window; a vault that does not open stops the whole run.
    if (!form->StartupOk())
        qFatal("the test vault did not open");
    form->show();
    return form;
}

// Each row gives the scripted answers, the dialogs that must appear in that exact order, and
// whether the vault ends up under NewPassphrase.
void tst_MainFormCommands::changeMaster_data() {
    QTest::addColumn<Steps>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("changed");

    const QString askCurrent = QStringLiteral("changeMaster: enterCurrentMaster");
    const QString askNew = QStringLiteral("changeMaster: enterNewMaster");
    const QString askRepeat = QStringLiteral("changeMaster: repeatNewMaster");
    // Four steps: the current passphrase, the new one twice, then Enter to dismiss the closing
    // confirmation.
    QTest::newRow("changed") << Steps{A::Type(Passphrase), A::Type(NewPassphrase), A::Type(NewPassphrase), A::Enter()}
                             << QStringList{askCurrent, askNew, askRepeat, "changeMaster: changeMasterDone"} << true;
    // Differs from Passphrase, so the command stops after the first prompt; Enter dismisses the
    // error message.
    QTest::newRow("wrong current passphrase") << Steps{A::Type("correct horsE"), A::Enter()}
                                              << QStringList{askCurrent, "changeMaster: wrongCurrentMaster"} << false;
    QTest::newRow("cancel current") << Steps{A::Escape()} << QStringList{askCurrent} << false;
    QTest::newRow("cancel new") << Steps{A::Type(Passphrase), A::Escape()} << QStringList{askCurrent, askNew} << false;
    // "short" is rejected before the repetition prompt, whereas NewPassphrase passes the same
    // check.
    QTest::newRow("new too short") << Steps{A::Type(Passphrase), A::Type("short"), A::Enter()}
                                   << QStringList{askCurrent, askNew, "changeMaster: passphraseTooShort"} << false;
    QTest::newRow("cancel repetition") << Steps{A::Type(Passphrase), A::Type(NewPassphrase), A::Escape()}
                                       << QStringList{askCurrent, askNew, askRepeat} << false;
    // The repetition differs from NewPassphrase only in the case of its last letter.
    QTest::newRow("repetition differs") << Steps{A::Type(Passphrase), A::Type(NewPassphrase), A::Type("battery staplE"),
                                                 A::Enter()}
                                        << QStringList{askCurrent, askNew, askRepeat,
                                                       "changeMaster: passphrasesMismatch"}
                                        << false;
}

void tst_MainFormCommands::changeMaster() {
    QFETCH(Steps, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, changed);
    auto form = OpenVault();
    // After this delete, before holds a vault the window wrote itself, so any byte written by a
    // failed or cancelled change shows up as a difference.
    form->btnDeleteClick(); // saves the table without its first entry
    const QByteArray before = FFolder->VaultBytes();
    // An edit that is not saved yet: a successful change writes the table as it stands.
    form->Entries().SetCell(0, 3, QStringLiteral("shop"));

    FAnswerer.SetSteps(answers);
    form->btnChangeMasterClick();
    // Compares the complete list, so an extra dialog or a missing dialog fails the row as surely
    // as a wrong text does.
    QCOMPARE(FAnswerer.Seen(), shown);

    if (changed) {
        QVERIFY(FFolder->ReadVault(NewPassphrase).contains(QStringLiteral(R"("Name":"shop")")));
        // ReadVault reports a failed decryption as text beginning with "error: ", which shows the
        // old passphrase no longer opens the file.
        QVERIFY(FFolder->ReadVault(Passphrase).startsWith(QStringLiteral("error: ")));
    } else {
        QCOMPARE(FFolder->VaultBytes(), before);
    }
}

void tst_MainFormCommands::changeMasterWriteFailureKeepsOldPassphrase() {
    auto form = OpenVault();
    // With the file read-only, the confirmed change cannot be written, so the last dialog must be
    // the failure report.
    QVERIFY(FFolder->SetVaultReadOnly(true));
    FAnswerer.SetSteps({A::Type(Passphrase), A::Type(NewPassphrase), A::Type(NewPassphrase), A::Enter()});
    form->btnChangeMasterClick();
    QVERIFY2(FAnswerer.Seen().last().startsWith(QStringLiteral("changeMaster: changeMasterFailed: ")),
             qPrintable(FAnswerer.Seen().last()));
    // The file still opens under the old passphrase with its original content.
    QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries);

    QVERIFY(FFolder->SetVaultReadOnly(false));
    form->btnSaveClick();
    // Once the file is writable again, Save still writes under the old passphrase, so the failed
    // change left the window's passphrase as it was.
    QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries);
}

// Every combination of command and writability, two rows for each command.
void tst_MainFormCommands::saveAndLock_data() {
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("save") << false << false;
    QTest::newRow("save to a read-only vault") << false << true;
    QTest::newRow("lock") << true << false;
    QTest::newRow("lock with a read-only vault") << true << true;
}

void tst_MainFormCommands::saveAndLock() {
    QFETCH(bool, lock);
    QFETCH(bool, readOnly);
    auto form = OpenVault();
    // Typed into the first empty row and left open in the editor: the command commits it.
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    // Column 0 is the Name column and row 3 is the first empty row after the two entries.
    QVERIFY(grid->FocusCell(0, 3));
    QTest::keyClicks(grid, QStringLiteral("shop"));
    // The editor must still be open here, so that the test checks the command committing the edit
    // and not an edit already committed.
    QVERIFY(grid->EditorOpen());
    if (readOnly)
        QVERIFY(FFolder->SetVaultReadOnly(true));
    // Taken after the file is made read-only, so the failing rows can show that not one byte
    // changed.
    const QByteArray before = FFolder->VaultBytes();

    // Enter dismisses the save error in the read-only rows; in the other rows no dialog appears
    // and the step goes unused.
    FAnswerer.SetSteps({A::Enter()});
    if (lock)
        form->btnLockClick();
    else
        form->btnSaveClick();

    // Lock ends the program only once the vault holds the edits.
    QCOMPARE(form->isVisible(), !lock || readOnly);
    // The edit reaches the table even when the write fails, so nothing typed is lost.
    QCOMPARE(form->Entries().Cell(0, 3), QStringLiteral("shop"));
    if (readOnly) {
        QCOMPARE(FAnswerer.Seen().size(), 1);
        QVERIFY2(FAnswerer.Seen().last().startsWith(QStringLiteral("appTitle: Save error: ")),
                 qPrintable(FAnswerer.Seen().last()));
        QCOMPARE(FFolder->VaultBytes(), before);
    } else {
        QVERIFY2(FAnswerer.Seen().isEmpty(), "a successful save says nothing");
        QVERIFY(FFolder->ReadVault(Passphrase).contains(QStringLiteral(R"("Name":"shop")")));
        QVERIFY2(FFolder->VaultBytes() != before, "every save draws a new salt and IV");
    }
}

void tst_MainFormCommands::saveOnAFullDiskKeepsVault_data() {
    QTest::addColumn<int>("siteLength");
    QTest::addColumn<int>("limit"); // bytes a file may reach, inside the new vault

    // A buffering writer writes nothing below 16 KiB before its final commit, and part of
    // the file above it.
    QTest::newRow("vault below 16 KiB") << 8 * 1024 << 2 * 1024;
    // Each limit is half the size of the table's name field, so the new vault cannot fit in any
    // row while the old one is left unchanged.
    QTest::newRow("vault above 16 KiB") << 48 * 1024 << 24 * 1024;
}

void tst_MainFormCommands::saveOnAFullDiskKeepsVault() {
    QFETCH(int, siteLength);
    QFETCH(int, limit);
    auto form = OpenVault();
    form->Entries().SetCell(0, 3, QString(siteLength, 's'));
    const QByteArray before = FFolder->VaultBytes();

    FAnswerer.SetSteps({A::Enter()});
    {
        // The limit holds only inside this block; the second save below runs without it.
        FileSizeLimit fullDisk(limit);
        // Checked so that a platform that does not apply the limit cannot pass the case without a
        // failed write.
        QVERIFY(fullDisk.IsApplied());
        form->btnSaveClick();
    }
    // The single dialog is the save error, carrying the vault's path and the system's "File too
    // large" message.
    QCOMPARE(FAnswerer.Seen(),
             QStringList{QStringLiteral("appTitle: Save error: Cannot write file \"%1\": File too large")
                             .arg(FFolder->VaultPath())});
    QCOMPARE(FFolder->VaultBytes(), before);
    // No temporary file beside the vault; the lock file is the window's while it runs.
    QStringList names = QDir(FFolder->Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("vault.dat.lock"));
    QCOMPARE(names, QStringList{"vault.dat"});

    // With room again the same table is saved.
    form->btnSaveClick();
    QVERIFY(FFolder->ReadVault(Passphrase).contains(QString(siteLength, 's')));
}

// Delete removes the focused entry and saves straight away, with no dialog.
void tst_MainFormCommands::deleteClearsFocusedEntryAndSaves() {
    auto form = OpenVault();
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    // The window opens with the focus on row 1, which holds mail.
    QCOMPARE(grid->Row(), 1);
    form->btnDeleteClick();
    // An exact match, so the save writes the document in the same form the test wrote it.
    QCOMPARE(FFolder->ReadVault(Passphrase), SecondEntryOnly);
    QVERIFY2(!form->Entries().RowHasData(1), "the row stays where it is, blank");
    // Row 2 still holds bank; the rows below a deleted entry do not move up.
    QCOMPARE(form->Entries().Cell(0, 2), QStringLiteral("bank"));
}

void tst_MainFormCommands::nothingToSaveKeepsStepBack_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "save";
    QTest::newRow("Lock") << "lock";
    QTest::newRow("Delete on a blank row") << "delete blank";
}

void tst_MainFormCommands::nothingToSaveKeepsStepBack() {
    QFETCH(QString, command);
    auto form = OpenVault();
    // Delete saves at once; the step back then holds the deleted entry.
    form->btnDeleteClick();
    FAnswerer.SetSteps({});
    // vault.dat.previous is the step back: the vault as it was before the latest save.
    const QString previous = FFolder->FilePath(QStringLiteral("vault.dat.previous"));
    const QByteArray vaultBefore = FFolder->VaultBytes();
    const QByteArray previousBefore = ReadAll(previous);
    // The delete above put the two-entry vault there, so a later command that rewrote the step
    // back would change these bytes.
    QVERIFY(!previousBefore.isEmpty());
    const QFileInfo vaultInfo(FFolder->VaultPath());
    // The modification time is compared as well as the bytes, so the file counts as untouched only
    // if it was also never rewritten.
    const QDateTime modified = vaultInfo.fileTime(QFileDevice::FileModificationTime);

    if (command == "save") {
        form->btnSaveClick();
    } else if (command == "lock") {
        form->btnLockClick();
        QVERIFY2(!form->isVisible(), "a save with nothing to write is a save: Lock ends the program");
    } else {
        TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
        QVERIFY(grid->FocusCell(0, 3));
        // Row 3 is blank, so Delete has no entry there to remove.
        QVERIFY(!form->Entries().RowHasData(3));
        form->btnDeleteClick();
    }
    QVERIFY2(FAnswerer.Seen().isEmpty(), "nothing is asked or reported");
    QCOMPARE(FFolder->VaultBytes(), vaultBefore);
    QCOMPARE(QFileInfo(FFolder->VaultPath()).fileTime(QFileDevice::FileModificationTime), modified);
    QCOMPARE(ReadAll(previous), previousBefore);
}

void tst_MainFormCommands::shortcutsRunTheCommands_data() {
    // Each row is a key chord, whether it is pressed in the open editor, the dialogs it brings,
    // the vault afterwards and whether the window stays open.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("inEditor"); // pressed while the editor is open on row 1's Site
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("vault"); // the vault's document afterwards; empty: as opened
    QTest::addColumn<bool>("open");     // the window afterwards
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    const QKeySequence remove(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    const QString edited = QString(TwoEntries).replace(QStringLiteral("\"mail\""), QStringLiteral("\"mailx\""));
    // The table is unchanged, so the vault decrypts to the same document as when it was opened.
    QTest::newRow("Ctrl+S") << save << false << QStringList() << TwoEntries << true;
    // "mailx" is a marker: the check only requires the vault to contain "mailx", since F2 followed
    // by "x" appends to row 1's name.
    QTest::newRow("Ctrl+S commits the open edit") << save << true << QStringList() << "mailx" << true;
    // Lock with nothing unsaved ends the program, so the window closes.
    QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L) << false << QStringList() << TwoEntries << false;
    QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << false << QStringList{"aboutTitle"} << QString() << true;
    // Unlike the delete chord, this chord still works while the editor is open; the Escape cancels
    // the first prompt, so the vault stays as it was.
    QTest::newRow("Ctrl+Shift+P") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P) << true
                                  << QStringList{"changeMaster: enterCurrentMaster"} << QString() << true;
    QTest::newRow("Ctrl+Shift+Delete") << remove << false << QStringList() << SecondEntryOnly << true;
    // In the editor keys keep their editing meaning: the chord deletes no entry.
    QTest::newRow("Ctrl+Shift+Delete in the editor") << remove << true << QStringList() << QString() << true;
    // A plain Delete is not the delete command, so the entry stays and the vault bytes stay as
    // they were.
    QTest::newRow("plain Delete") << QKeySequence(Qt::Key_Delete) << false << QStringList() << QString() << true;
}

void tst_MainFormCommands::shortcutsRunTheCommands() {
    QFETCH(QKeySequence, keys);
    QFETCH(bool, inEditor);
    QFETCH(QStringList, shown);
    QFETCH(QString, vault);
    QFETCH(bool, open);
    auto form = OpenVault();
    // Shortcuts only reach an active window, so the keys are sent once the window has become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    grid->setFocus();
    QWidget *target = grid;
    if (inEditor) {
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->EditorOpen());
        // F2 moves the focus into the editor, so the chord goes to the editor itself, as a user's
        // keypress would.
        target = QApplication::focusWidget();
        QTest::keyClicks(target, QStringLiteral("x"));
    }
    const QByteArray before = FFolder->VaultBytes();
    // Two Escapes are enough for the most dialogs any row shows; a row that shows fewer leaves the
    // rest unused.
    FAnswerer.SetSteps({A::Escape(), A::Escape()});
    QTest::keySequence(target, keys);

    // The counts are compared first, so the prefix checks below cannot read past either list.
    QCOMPARE(FAnswerer.Seen().size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(FAnswerer.Seen().at(i).startsWith(shown.at(i)), qPrintable(FAnswerer.Seen().at(i)));
    if (vault.isEmpty())
        QCOMPARE(FFolder->VaultBytes(), before);
    else if (vault == "mailx")
        QVERIFY(FFolder->ReadVault(Passphrase).contains(QStringLiteral("\"mailx\"")));
    else
        QCOMPARE(FFolder->ReadVault(Passphrase), vault);
    QCOMPARE(form->isVisible(), open);
}

void tst_MainFormCommands::ctrlDeleteInTheEditorDeletesAWord() {
    auto form = OpenVault();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->Editor();
    QVERIFY(editor && grid->EditorOpen());
    // With the cursor at 0, Ctrl+Delete removes "two " and leaves "words"; the editor keeps the
    // ordinary line-editing meaning of the key.
    editor->setText(QStringLiteral("two words"));
    editor->setCursorPosition(0);
    const QByteArray before = FFolder->VaultBytes();
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("words"));
    // A word went, not the entry: nothing was saved.
    QVERIFY(grid->EditorOpen());
    QCOMPARE(FFolder->VaultBytes(), before);
}

void tst_MainFormCommands::vaultChangedOnDiskMergesFirst_data() {
    QTest::addColumn<QString>("command"); // "save", "lock" or "change master"
    QTest::addColumn<QString>("change");  // what another program did to vault.dat meanwhile
    QTest::addColumn<bool>("replace");    // the answer to the question, when one is asked
    // Three rows for each of the three commands, then three single rows: twelve cases in all.
    for (const char *command : {"save", "lock", "change master"}) {
        // Its removal of an entry the window left as it was is merged in without a question.
        QTest::addRow("%s, other entries", command) << command << "other entries" << true;
        QTest::addRow("%s, same entry changed, cancel", command) << command << "same entry changed" << false;
        QTest::addRow("%s, same entry changed, replace", command) << command << "same entry changed" << true;
    }
    // Nothing on disk to merge: the window's entries make the vault again.
    QTest::newRow("save, vault removed") << "save"
                                         << "removed" << true;
    // Sync tools write the same bytes into a new file: nothing to ask.
    QTest::newRow("save, same bytes in a new file") << "save"
                                                    << "same bytes" << true;
    QTest::newRow("lock, same bytes in a new file") << "lock"
                                                    << "same bytes" << true;
}

void tst_MainFormCommands::vaultChangedOnDiskMergesFirst() {
    QFETCH(QString, command);
    QFETCH(QString, change);
    QFETCH(bool, replace);
    auto form = OpenVault();
    // A change not saved yet, so that every command has something to write.
    form->Entries().SetCell(0, 3, QStringLiteral("shop"));
    // The vault as the window opened it, which is used in the same-bytes case to copy the file.
    const QByteArray opened = FFolder->VaultBytes();
    if (change == "other entries") {
        // The other program removed mail and kept bank, which the window also left as it was.
        QVERIFY(FFolder->WriteVault(Passphrase, SecondEntryOnly));
    } else if (change == "same entry changed") {
        // The window changes mail's password and its stamp, while the disk copy changes mail's
        // password from pw1 to "disk"; both sides touched the same entry, which brings up the
        // question.
        form->Entries().SetRowPassword(TEntryTable::FixedRows, QStringLiteral("local"));
        form->Entries().RefreshStamp(TEntryTable::FixedRows);
        QVERIFY(FFolder->WriteVault(Passphrase, QString(TwoEntries).replace(QStringLiteral("pw1"), "disk")));
    } else if (change == "removed") {
        QVERIFY(QFile::remove(FFolder->VaultPath()));
    } else {
        // Same content in a new file that replaces vault.dat, as the sync tools named above do.
        QVERIFY(FFolder->WriteFile(QStringLiteral("copy"), opened));
        QVERIFY(QFile::remove(FFolder->VaultPath()));
        QVERIFY(QFile::rename(FFolder->FilePath(QStringLiteral("copy")), FFolder->VaultPath()));
    }
    const bool asks = change == "same entry changed";
    const bool tells = change == "other entries";
    // Empty when the file was removed, since no bytes are left to compare against.
    const QByteArray onDisk = change == "removed" ? QByteArray() : FFolder->VaultBytes();
    const QString newPassphrase = command == "change master" ? NewPassphrase : Passphrase;

    Steps steps;
    if (command == "change master")
        steps << A::Type(Passphrase) << A::Type(NewPassphrase) << A::Type(NewPassphrase);
    if (asks)
        steps << (replace ? A::Run([](QDialog *dialog) {
            QTest::keyClick(dialog, Qt::Key_Right);
            QTest::keyClick(dialog, Qt::Key_Return);
        })
                          : A::Escape()); // the focus starts on Merge
    if (tells)
        steps << A::Enter(); // what came from the other side
    if (command == "change master" && replace)
        steps << A::Enter(); // "changed"
    FAnswerer.SetSteps(steps);
    if (command == "save")
        form->btnSaveClick();
    else if (command == "lock")
        form->btnLockClick();
    else
        form->btnChangeMasterClick();

    // Every scripted answer was used, so each expected dialog did appear.
    QCOMPARE(FAnswerer.StepsLeft(), 0);
    QCOMPARE(FAnswerer.Seen().contains(QStringLiteral("appTitle: mergeKeepsTwice")), asks);
    // The report names the removed entry by its name and login, joined by an en dash.
    QCOMPARE(
        FAnswerer.Seen().contains(QStringLiteral("appTitle: mergedWithDisk\n\nmergeRemovedByOther\n  mail \u2013 ann")),
        tells);
    // Rows with no question always have replace set to true, so saved is false only in the cancel
    // rows.
    const bool saved = replace;
    // Cancel writes nothing and, for Lock, keeps the window open.
    QCOMPARE(form->isVisible(), !(command == "lock" && saved));
    if (!saved) {
        // Cancel leaves the file exactly as the other program left it.
        QCOMPARE(FFolder->VaultBytes(), onDisk);
        return;
    }
    // Read under NewPassphrase after a change of master passphrase, and under Passphrase
    // otherwise.
    const QString vault = FFolder->ReadVault(newPassphrase);
    QVERIFY(vault.contains(QStringLiteral(R"("Name":"shop")")));
    // The other computer removed mail, which the window left as it was.
    QCOMPARE(vault.contains(QStringLiteral(R"("Name":"mail")")), !tells);
    // The replaced vault is the step back, except after a change of passphrase.
    const QString previous = FFolder->FilePath(QStringLiteral("vault.dat.previous"));
    // No step back is left after a change of passphrase or when there was no vault to replace;
    // otherwise it holds the disk version the save replaced.
    if (command == "change master" || change == "removed")
        QVERIFY(!QFile::exists(previous));
    else
        QCOMPARE(ReadAll(previous), onDisk);
}

// The auto-lock closes the window at 300 s of idle time; 299 s is one second short of it.
void tst_MainFormCommands::autoLock_data() {
    QTest::addColumn<int>("idleSeconds");
    QTest::addColumn<bool>("closes");
    QTest::newRow("4 min 59 s") << 299 << false;
    QTest::newRow("5 min") << 300 << true;
    // Setting the clock back counts as well: 299 s back keeps the window, while 300 s back closes
    // it, the same as 300 s forward.
    QTest::newRow("clock set back 4 min 59 s") << -299 << false;
    QTest::newRow("clock set back 5 min") << -300 << true;
}

void tst_MainFormCommands::autoLock() {
    QFETCH(int, idleSeconds);
    QFETCH(bool, closes);
    auto form = OpenVault();
    form->Entries().SetCell(0, 3, QStringLiteral("unsaved"));
    // The timer slot is called directly, so the tick happens at exactly this simulated time
    // instead of on a real timer.
    FNow = FNow.addSecs(idleSeconds);
    form->AutoLock().tmrAutoLockTimer();
    QCOMPARE(form->isVisible(), !closes);
    // The unsaved edit is dropped, not saved: the vault still holds the document init wrote.
    QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries); // nothing is saved
}

void tst_MainFormCommands::activityRestartsIdlePeriod() {
    auto form = OpenVault();
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    FNow = FNow.addSecs(299);
    // The key press at 299 s is activity and restarts the idle period from that time.
    QTest::keyClick(grid, Qt::Key_Down);
    FNow = FNow.addSecs(299);
    // This tick comes 598 s after opening but only 299 s after the key press, so the window stays.
    form->AutoLock().tmrAutoLockTimer();
    QVERIFY(form->isVisible());
    FNow = FNow.addSecs(1);
    // One more second makes 300 s since the key press, so this tick closes the window.
    form->AutoLock().tmrAutoLockTimer();
    QVERIFY(!form->isVisible());
}

void tst_MainFormCommands::pointerOverControlsIsNoActivity_data() {
    QTest::addColumn<QString>("over"); // where the pointer moves, every minute
    QTest::addColumn<bool>("locks");
    // Over the table, the toolbar button and the card, five minutes of pointer moves and wheel
    // turns still lead to a lock.
    QTest::newRow("the table") << "grdEntries" << true;
    QTest::newRow("a toolbar button") << "btnSaveBack" << true;
    QTest::newRow("the card") << "FPreviewCard" << true;
    // Over the window's margin the same moves keep the window open.
    QTest::newRow("the window's margin") << "" << false;
}

void tst_MainFormCommands::pointerOverControlsIsNoActivity() {
    QFETCH(QString, over);
    QFETCH(bool, locks);
    auto form = OpenVault();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QWidget *target = over.isEmpty() ? form.get() : form->findChild<QWidget *>(over);
    QVERIFY(target);
    // The margin point is in window coordinates; for a control, its centre is used.
    const QPoint inside = over.isEmpty() ? QPoint(5, 300) : QPoint(target->width() / 2, target->height() / 2);
    for (int minute = 1; minute <= 5; ++minute) {
        FNow = FNow.addSecs(60);
        // Each minute the pointer moves one pixel further along, so every event is a real
        // movement.
        QTest::mouseMove(target, inside + QPoint(minute, 0));
        // An angle delta of -120 is one notch of the wheel turned down.
        QWheelEvent wheel(QPointF(inside), target->mapToGlobal(QPointF(inside)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
        // The ticks come at 60 s to 300 s, so the last one comes after the full idle period.
        form->AutoLock().tmrAutoLockTimer();
    }
    QCOMPARE(form->isVisible(), !locks);
}

void tst_MainFormCommands::autoLockCancelsOpenPrompt() {
    auto form = OpenVault();
    // A raw pointer for the lambda, which runs while the change-master prompt is open.
    TMainForm *window = form.get();
    FAnswerer.SetSteps({A::Run([&](QDialog *) {
        // Runs in place of an answer to the first prompt: the idle limit passes with the dialog
        // open.
        FNow = FNow.addSecs(300);
        window->AutoLock().tmrAutoLockTimer();
    })});
    form->btnChangeMasterClick();
    QCOMPARE(FAnswerer.Seen(), QStringList{"changeMaster: enterCurrentMaster"});
    // The prompt was closed by the auto-lock, so no answer was taken from the script.
    QCOMPARE(FAnswerer.StepsLeft(), 0);
    QVERIFY(!form->isVisible());
    // No change of passphrase happened and nothing was saved.
    QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries);
}

void tst_MainFormCommands::autoLockEndsCloseQuestion() {
    auto form = OpenVault();
    TMainForm *window = form.get();
    form->Entries().SetCell(0, 3, QStringLiteral("unsaved"));
    // The idle limit passes while the question about the unsaved change is open.
    FAnswerer.SetSteps({A::Run([&](QDialog *) {
        FNow = FNow.addSecs(300);
        window->AutoLock().tmrAutoLockTimer();
    })});
    // The unsaved edit makes close() ask a question first, and the scripted step is taken while
    // that question is open.
    form->close();
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: unsavedChanges"});
    QVERIFY2(!form->isVisible(), "the auto-lock ends the program at its first tick, whatever dialog is open");
    QCOMPARE(FFolder->ReadVault(Passphrase), TwoEntries);
}

void tst_MainFormCommands::busyWindowIsNoIdleTime() {
    auto form = OpenVault();
    // Shortened so that the real timer can lock the window within the waits of this test.
    form->AutoLock().Shorten(1);
    TEntryGrid *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    QVERIFY(grid->FocusCell(0, 3));
    QTest::keyClicks(grid, QStringLiteral("shop"));
    // A long operation holds the window's thread past the idle period, as a sort of a
    // very large table would; the tick that waited meanwhile comes late.
    FNow = FNow.addSecs(10);
    // Blocks the window's thread, so no tick runs while the simulated clock already shows 10 s.
    QThread::msleep(3500);
    // Runs the event loop, so the tick that waited now arrives late; the window must still be
    // open.
    QTest::qWait(1500);
    QVERIFY2(form->isVisible(), "the time the window was busy counted as idle");
    QCOMPARE(form->Entries().Cell(0, 3), QStringLiteral("shop"));
    // Idle for real afterwards, it locks as ever.
    FNow = FNow.addSecs(2);
    // Polls while handling events, for up to 5 s, until a real tick locks the window.
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
}

void tst_MainFormCommands::windowGoesOnWhileTheVaultIsWritten() {
    auto form = OpenVault();
    TEntryTable &table = form->Entries();
    // Column NameColumn, row 1: mail becomes mail2 before the save starts.
    table.SetCell(TEntryTable::NameColumn, 1, QStringLiteral("mail2"));
    const QByteArray before = FFolder->VaultBytes();
    // A timer of the window's thread, as the band's and the folder watch's are, fires while
    // the write goes on; what it changes is not what the write holds.
    bool firedDuringWrite = false;
    // A zero-delay timer fires only when the event loop runs, so it firing before btnSaveClick
    // returns shows that the write let events through.
    QTimer::singleShot(0, form.get(), [&] {
        // True only if the file had not yet been replaced when the timer fired.
        firedDuringWrite = FFolder->VaultBytes() == before;
        table.SetCell(TEntryTable::NameColumn, 2, QStringLiteral("bank2"));
    });
    form->btnSaveClick();
    QVERIFY2(firedDuringWrite, "the window's events waited for the write");
    const QString saved = FFolder->ReadVault(Passphrase);
    // The saved vault holds the edit made before the save and not the one made during it.
    QVERIFY2(saved.contains(QStringLiteral("mail2")) && !saved.contains(QStringLiteral("bank2")), qPrintable(saved));
    // The change made during the write stays in the table for a later save.
    QCOMPARE(table.Cell(TEntryTable::NameColumn, 2), QStringLiteral("bank2"));
    auto *status = form->findChild<TStatusText *>(QStringLiteral("FEntryStatus"));
    // Waits until the entry status comes to contain U+25CF after the write.
    QTRY_VERIFY2(status->Text().contains(QChar(0x25CF)), qPrintable(status->Text()));
}

void tst_MainFormCommands::closeDuringAWriteComesAfterIt() {
    auto form = OpenVault();
    form->Entries().SetCell(TEntryTable::NameColumn, 1, QStringLiteral("mail2"));
    // The save includes mail2, so closing raises no question about unsaved changes.
    FAnswerer.SetSteps({}); // the write holds every change: no question on closing
    bool shownAfterClose = false;
    QTimer::singleShot(0, form.get(), [&] {
        form->close();
        // Recorded straight after close() returns, while the write is still running.
        shownAfterClose = form->isVisible();
    });
    form->btnSaveClick();
    QVERIFY2(shownAfterClose, "the window stayed while the vault was written");
    // Polls until the postponed close has taken effect.
    QTRY_VERIFY2(!form->isVisible(), "the close came once the write was done");
    QVERIFY(FFolder->ReadVault(Passphrase).contains(QStringLiteral("mail2")));
}

// Creates the application object and runs every private slot, with the data rows for each
// data-driven test.
QTEST_MAIN(tst_MainFormCommands)
#include "tst_MainFormCommands.moc"
