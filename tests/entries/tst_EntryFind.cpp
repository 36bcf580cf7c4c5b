// Find in the entry table: which entries match, the rows shown while finding, and that
// every entry, shown or set aside, is still there to be saved, in its stored order.
#include "EntryTableFixture.h"
#include "FindText.h"
#include "TEntryTable.h"

#include <QTest>

namespace {

// Rows 1.. hold these Sites, each with a Login "<site>-login" and a password "pw-<site>".
void PutSites(TEntryTable &table, const QStringList &sites) {
    // ReplaceEntries places the sites in rows 1, 2 and so on, in the order given.
    TEntryList entries;
    for (const QString &site : sites)
        entries.append({site, site + QStringLiteral("-login"), QStringLiteral("pw-") + site, FixedStamp});
    table.ReplaceEntries(entries);
}

// Lists only rows with data, from the first non-fixed row on. Blank rows and entries set aside do
// not appear.
QStringList ShownSites(const TEntryTable &table) {
    QStringList sites;
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row)
        if (table.RowHasData(row))
            sites << table.Cell(TEntryTable::NameColumn, row);
    return sites;
}

// Entries() covers every entry, shown or set aside, in the order a save would write them.
QStringList StoredSites(const TEntryTable &table) {
    QStringList sites;
    for (const TRowData &entry : table.Entries())
        sites << entry.Name;
    return sites;
}

} // namespace

class tst_EntryFind : public QObject {
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void findShowsMatchesAndKeepsEveryEntry();
    void changesWhileFindingKeepTheStoredOrder();
    void sortingWhileFindingSortsEveryEntry();
    void focusedEntryIsFollowed();
    void editedEntryStaysUntilTheTextChanges();
    void loadingEntriesEndsFind();
};

void tst_EntryFind::matching_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    QTest::newRow("part of the Site") << "mail.example.org"
                                      << ""
                                      << "exam" << true;
    QTest::newRow("part of the Login") << "bank"
                                       << "alice@example.org"
                                       << "ALICE" << true;
    QTest::newRow("ASCII case ignored") << "GitHub"
                                        << ""
                                        << "gith" << true;
    // Case and Latin accents are both folded away, so "zur" finds the Name with the accented
    // letter.
    QTest::newRow("Latin accents ignored") << QString::fromUtf8("Zürich Bank") << ""
                                           << "zur" << true;
    QTest::newRow("accent typed, plain stored") << "Zurich"
                                                << "" << QString::fromUtf8("Zü") << true;
    QTest::newRow("Cyrillic case and accent") << QString::fromUtf8("ЁЛКА") << "" << QString::fromUtf8("ел") << true;
    QTest::newRow("Greek accent") << QString::fromUtf8("Ελλάδα") << "" << QString::fromUtf8("ελλαδα") << true;
    // A voiced mark makes another Japanese syllable: it is not an accent to drop.
    QTest::newRow("Japanese voiced mark kept") << QString::fromUtf8("が") << "" << QString::fromUtf8("か") << false;
    QTest::newRow("Chinese text") << QString::fromUtf8("银行账户") << "" << QString::fromUtf8("账户") << true;
    QTest::newRow("not contained") << "mail"
                                   << "bob"
                                   << "bank" << false;
}

void tst_EntryFind::matching() {
    QFETCH(QString, site);
    QFETCH(QString, login);
    QFETCH(QString, typed);
    QFETCH(bool, matches);

    // The typed text is folded by FoldForFind and matched against the Name and the Login. The
    // password "secret" takes no part in any of these rows.
    QCOMPARE(EntryMatchesFind({site, login, QStringLiteral("secret"), FixedStamp}, FoldForFind(typed)), matches);
    // Find never tells what a password holds.
    QVERIFY(!EntryMatchesFind({QStringLiteral("x"), QStringLiteral("y"), site, FixedStamp}, FoldForFind(typed)) ||
            FoldForFind(QStringLiteral("x")).contains(FoldForFind(typed)));
}

void tst_EntryFind::findShowsMatchesAndKeepsEveryEntry() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"mail", "bank", "gmail", "shop", "mailbox"});
    const QByteArray document = EntriesToJson(table);
    const quint64 version = table.ContentVersion();

    // A focused row of -1 means no row has the focus.
    table.SetFindText(QStringLiteral("MAIL"), -1);
    QCOMPARE(ShownSites(table), QStringList({"mail", "gmail", "mailbox"}));
    // "bank" and "shop" do not contain "mail", so they are the two entries set aside.
    QCOMPARE(table.SetAsideCount(), 2);
    QVERIFY(table.IsFinding());
    // A blank row for a new entry stays shown.
    QVERIFY(table.IsEditableRow(4) && !table.RowHasData(4));
    // Finding changes nothing a save writes.
    QCOMPARE(EntriesToJson(table), document);
    // Finding is not an edit, so the content version stays the same.
    QCOMPARE(table.ContentVersion(), version);

    // An empty text ends Find and shows every entry again in its stored order.
    table.SetFindText(QString(), -1);
    QCOMPARE(ShownSites(table), QStringList({"mail", "bank", "gmail", "shop", "mailbox"}));
    QCOMPARE(table.SetAsideCount(), 0);
    QCOMPARE(table.ContentVersion(), version);
}

void tst_EntryFind::changesWhileFindingKeepTheStoredOrder() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"a-mail", "bank", "b-mail", "shop", "c-mail", "tax"});
    table.SetFindText(QStringLiteral("mail"), -1);
    QCOMPARE(ShownSites(table), QStringList({"a-mail", "b-mail", "c-mail"}));
    const quint64 version = table.ContentVersion();

    // Among the shown rows, row 1 is a-mail, row 2 is b-mail, and row 4 is the blank row after the
    // three matches.
    table.SetRowPassword(1, QStringLiteral("new secret"));  // a-mail
    table.ClearRow(2);                                      // b-mail deleted
    PutEntry(table, 4, {"new-mail", "", "pw", FixedStamp}); // typed into the blank row
    // Edits made while finding raise the content version.
    QVERIFY(table.ContentVersion() > version);

    // The entries set aside keep their places around the deleted one; a new entry comes
    // last, as it would without Find.
    const QStringList expected{"a-mail", "bank", "shop", "c-mail", "tax", "new-mail"};
    QCOMPARE(StoredSites(table), expected);
    QCOMPARE(table.Entries().at(0).Password, QStringLiteral("new secret"));
    // Index 4 of the stored entries is "tax", set aside during the edits, which keeps its own
    // password.
    QCOMPARE(table.Entries().at(4).Password, QStringLiteral("pw-tax"));

    table.SetFindText(QString(), -1);
    QCOMPARE(ShownSites(table), expected);
}

void tst_EntryFind::sortingWhileFindingSortsEveryEntry() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"z-mail", "bank", "a-mail", "apple"});
    table.SetFindText(QStringLiteral("mail"), -1);
    const quint64 version = table.ContentVersion();

    // Sorting orders every entry, not only the two shown. The change of order raises the content
    // version.
    table.SetActiveSortCol(TEntryTable::NameColumn);
    table.SortEntries();
    QCOMPARE(ShownSites(table), QStringList({"a-mail", "z-mail"}));
    QCOMPARE(table.SetAsideCount(), 2);
    QVERIFY(table.ContentVersion() > version);

    table.SetFindText(QString(), -1);
    QCOMPARE(ShownSites(table), QStringList({"a-mail", "apple", "bank", "z-mail"}));
}

void tst_EntryFind::focusedEntryIsFollowed() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"bank", "mail", "shop", "gmail"});

    // The focus on "gmail" (row 4) follows it into the rows shown, and back.
    QCOMPARE(table.SetFindText(QStringLiteral("mail"), 4), 2);
    QCOMPARE(table.SetFindText(QString(), 2), 4);
    // An entry set aside, and a blank row, have no row to go to.
    QCOMPARE(table.SetFindText(QStringLiteral("mail"), 1), -1);
    QCOMPARE(table.SetFindText(QString(), 5), -1);
}

void tst_EntryFind::editedEntryStaysUntilTheTextChanges() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"mail", "bank"});
    table.SetFindText(QStringLiteral("mail"), -1);

    // "post" no longer contains "mail" but stays shown, because an edited entry is only hidden
    // once the find text changes.
    table.SetCell(TEntryTable::NameColumn, 1, QStringLiteral("post"));
    table.SetCell(TEntryTable::LoginColumn, 1, QStringLiteral("me"));
    QCOMPARE(ShownSites(table), QStringList({"post"}));
    table.SetFindText(QStringLiteral("mai"), -1);
    QCOMPARE(ShownSites(table), QStringList());
    QCOMPARE(StoredSites(table), QStringList({"post", "bank"}));
}

void tst_EntryFind::loadingEntriesEndsFind() {
    TEntryTable table(FixedStampSource());
    PutSites(table, {"mail", "bank"});
    table.SetFindText(QStringLiteral("mail"), -1);

    // Replacing the entries ends Find, and the old set-aside entries are not kept.
    PutSites(table, {"other"});
    QVERIFY(!table.IsFinding());
    QCOMPARE(table.SetAsideCount(), 0);
    QCOMPARE(StoredSites(table), QStringList({"other"}));
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(tst_EntryFind)
#include "tst_EntryFind.moc"
