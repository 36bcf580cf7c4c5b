// The table area on a bare surface, without the window or a vault: the band's count
// follows the table once the current event is done, and the unsaved mark follows the
// version last loaded or saved, a save's version taken before an edit made during it
// included.
#include "TEntryTable.h"
#include "TStatusText.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QFileInfo>
#include <QTest>

namespace {

const QChar UnsavedDot(0x25CF);

struct TAreaFixture {
    TAreaFixture() : FArea(new TTableArea(&FSurface, FTable)) {
        FSurface.resize(900, 540);
        FArea->BuildBand();
        FArea->ApplyLanguage();
        FArea->Layout(QRect(16, 16, 868, 508), 80);
        TEntryList entries{{QStringLiteral("a.example"), QStringLiteral("ann"), QStringLiteral("pw1"), {}},
                           {QStringLiteral("b.example"), QStringLiteral("bob"), QStringLiteral("pw2"), {}}};
        FTable.ReplaceEntries(entries);
        FArea->SetSavedVersion(FTable.ContentVersion());
        FArea->RefreshBand();
    }
    [[nodiscard]] QString Status() const {
        return FSurface.findChild<TStatusText *>(QStringLiteral("FEntryStatus"))->Text();
    }
    // A third entry, typed into the first blank row.
    void TypeEntry() { FTable.SetCell(TEntryTable::NameColumn, TEntryTable::FixedRows + 2, QStringLiteral("c")); }

    QWidget FSurface;
    TEntryTable FTable;
    TTableArea *FArea;
};

} // namespace

class tst_TTableArea : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void countFollowsOnceTheEventIsDone();
    void unsavedMarkFollowsTheSavedVersion_data();
    void unsavedMarkFollowsTheSavedVersion();
};

void tst_TTableArea::initTestCase() {
    RegisterThemeFonts();
    QVERIFY(LoadLanguageCatalog(QFileInfo(QStringLiteral(KEYHAVEN_SOURCE_CATALOG)).absolutePath()));
    SetCurrentLanguage(QStringLiteral("en"));
}

void tst_TTableArea::countFollowsOnceTheEventIsDone() {
    TAreaFixture fixture;
    QCOMPARE(fixture.Status(), QStringLiteral("2 entries"));
    fixture.TypeEntry();
    fixture.FTable.SetCell(TEntryTable::LoginColumn, TEntryTable::FixedRows + 2, QStringLiteral("cid"));
    // One count for the whole event, not one per change.
    QCOMPARE(fixture.Status(), QStringLiteral("2 entries"));
    QTRY_COMPARE(fixture.Status(), QString(QStringLiteral("3 entries ") + UnsavedDot));
}

void tst_TTableArea::unsavedMarkFollowsTheSavedVersion_data() {
    QTest::addColumn<bool>("typed");   // an entry typed after the load
    QTest::addColumn<QString>("save"); // none, "after typing", or "before typing": its version taken then
    QTest::addColumn<bool>("unsaved"); // the mark stays
    QTest::addColumn<bool>("savedTimeShown");
    QTest::newRow("loaded") << false << "" << false << false;
    QTest::newRow("typed after loading") << true << "" << true << false;
    QTest::newRow("saved what was typed") << true << "after typing" << false << true;
    QTest::newRow("typed while the save wrote") << true << "before typing" << true << false;
}

void tst_TTableArea::unsavedMarkFollowsTheSavedVersion() {
    QFETCH(bool, typed);
    QFETCH(QString, save);
    QFETCH(bool, unsaved);
    QFETCH(bool, savedTimeShown);
    TAreaFixture fixture;
    quint64 savedVersion = fixture.FTable.ContentVersion();
    if (typed) {
        fixture.TypeEntry();
        // The count the edit posted comes before the save ends.
        QCoreApplication::processEvents();
    }
    if (save == QStringLiteral("after typing"))
        savedVersion = fixture.FTable.ContentVersion();
    if (!save.isEmpty())
        fixture.FArea->NoteSaved(savedVersion);
    QCOMPARE(fixture.FArea->HasUnsavedChanges(), unsaved);
    QCOMPARE(fixture.Status().contains(UnsavedDot), unsaved);
    QCOMPARE(fixture.Status().startsWith(QStringLiteral("Saved ")), savedTimeShown);
}

QTEST_MAIN(tst_TTableArea)
#include "tst_TTableArea.moc"
