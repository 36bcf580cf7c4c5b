// Merging two versions of a vault's entries: what each case keeps, what the report names,
// and, for every case, that either side merging gets the same document and that merging
// the result with either input again adds nothing.
#include "EntryDocument.h"
#include "EntryListMerge.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

const QString T1 = QStringLiteral("2026-12-15 22:01:00");
const QString T2 = QStringLiteral("2026-12-15 22:02:00");
const QString T3 = QStringLiteral("2026-12-15 22:03:00");

TRowData Entry(const QString &site, const QString &login, const QString &password, const QString &updated) {
    return {site, login, password, updated};
}

const TRowData Mail = Entry("mail", "ann", "pw-mail", T1);
const TRowData Bank = Entry("bank", "bob", "pw-bank", T1);
const TRowData Shop = Entry("shop", "cy", "pw-shop", T1);

QStringList Sites(const QList<EntryLabel> &labels) {
    QStringList sites;
    for (const EntryLabel &label : labels)
        sites.append(label.Site);
    return sites;
}

// The entries as documents, in an order of their own: what a merge holds, whatever order
// it chose.
QList<QByteArray> AsSet(const TEntryList &entries) {
    QList<QByteArray> documents;
    for (const TRowData &entry : entries)
        documents.append(EntriesToJson({entry}));
    std::sort(documents.begin(), documents.end());
    return documents;
}

// Whether two entries with data share Site and Login.
bool HasTwins(const TEntryList &entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        for (qsizetype j = i + 1; j < entries.size(); ++j) {
            if (EntryHasData(entries[i]) && EntryHasData(entries[j]) && SameSite(entries[i].Name, entries[j].Name) &&
                entries[i].Login == entries[j].Login)
                return true;
        }
    }
    return false;
}

} // namespace

using OptionalEntries = std::optional<TEntryList>;
Q_DECLARE_METATYPE(OptionalEntries)

class tst_EntryListMerge : public QObject {
    Q_OBJECT

private slots:
    void merges_data();
    void merges();
    void secondEntryCarriesItsOwnStamp();
    void randomVersionsLoseNothing_data();
    void randomVersionsLoseNothing();
};

void tst_EntryListMerge::merges_data() {
    QTest::addColumn<OptionalEntries>("base"); // none: a two-way merge
    QTest::addColumn<TEntryList>("local");
    QTest::addColumn<TEntryList>("other");
    QTest::addColumn<TEntryList>("merged");
    QTest::addColumn<QStringList>("fromOther");
    QTest::addColumn<QStringList>("removedByOther");
    QTest::addColumn<QStringList>("keptTwice");

    const OptionalEntries none;
    const TRowData mail2 = Entry("mail", "ann", "pw-new", T2);
    const TRowData mail3 = Entry("mail", "ann", "pw-newer", T3);
    const TRowData mailOlderEdit = Entry("mail", "ann", "pw-edited", "2026-01-01 00:00:00");
    const TRowData bank2 = Entry("bank", "bob", "pw-bank2", T2);
    const TRowData mail2Second = Entry("mail ~" + T2, "ann", "pw-new", T2);

    QTest::newRow("one side adds") << none << TEntryList{Mail} << TEntryList{Mail, Bank} << TEntryList{Mail, Bank}
                                   << QStringList{"bank"} << QStringList() << QStringList();
    // Both after mail on their side; between the two, content decides.
    QTest::newRow("both sides add") << OptionalEntries(TEntryList{Mail}) << TEntryList{Mail, Shop}
                                    << TEntryList{Mail, Bank} << TEntryList{Mail, Bank, Shop} << QStringList{"bank"}
                                    << QStringList() << QStringList();
    QTest::newRow("the same entry added on both sides is kept once")
        << none << TEntryList{Mail, Bank} << TEntryList{Bank, Mail} << TEntryList{Bank, Mail} << QStringList()
        << QStringList() << QStringList();
    // Changed on one side only: that side's version, even with an older stamp.
    QTest::newRow("edit on the other side")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail, Bank} << TEntryList{mailOlderEdit, Bank}
        << TEntryList{mailOlderEdit, Bank} << QStringList{"mail"} << QStringList() << QStringList();
    QTest::newRow("edit on this side") << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail, bank2}
                                       << TEntryList{Mail, Bank} << TEntryList{Mail, bank2} << QStringList()
                                       << QStringList() << QStringList();
    QTest::newRow("edits of different entries")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{mail2, Bank} << TEntryList{Mail, bank2}
        << TEntryList{mail2, bank2} << QStringList{"bank"} << QStringList() << QStringList();
    QTest::newRow("edit on both sides, three-way")
        << OptionalEntries(TEntryList{Mail}) << TEntryList{mail2} << TEntryList{mail3} << TEntryList{mail3, mail2Second}
        << QStringList{"mail"} << QStringList() << QStringList{"mail ~" + T2};
    QTest::newRow("edit on both sides, two-way")
        << none << TEntryList{mail3, Bank} << TEntryList{mail2, Bank} << TEntryList{mail3, mail2Second, Bank}
        << QStringList() << QStringList() << QStringList{"mail ~" + T2};
    // The same stamp: the greater content wins, on either computer.
    const TRowData mailA = Entry("mail", "ann", "aaa", T2);
    const TRowData mailB = Entry("mail", "ann", "bbb", T2);
    QTest::newRow("edit on both sides, same stamp")
        << OptionalEntries(TEntryList{Mail}) << TEntryList{mailA} << TEntryList{mailB}
        << TEntryList{mailB, Entry("mail ~" + T2, "ann", "aaa", T2)} << QStringList{"mail"} << QStringList()
        << QStringList{"mail ~" + T2};
    // A new Login on one side is an edit of the one entry of that Site.
    const TRowData mailNewLogin = Entry("mail", "anne", "pw-mail", T2);
    QTest::newRow("Login changed where the Site is unique")
        << OptionalEntries(TEntryList{Mail}) << TEntryList{Mail} << TEntryList{mailNewLogin} << TEntryList{mailNewLogin}
        << QStringList{"mail"} << QStringList() << QStringList();
    QTest::newRow("removed on the other side, unchanged here")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail, Bank} << TEntryList{Mail} << TEntryList{Mail}
        << QStringList() << QStringList{"bank"} << QStringList();
    QTest::newRow("removed here, unchanged there")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail} << TEntryList{Mail, Bank} << TEntryList{Mail}
        << QStringList() << QStringList() << QStringList();
    QTest::newRow("removed on both sides")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail} << TEntryList{Mail} << TEntryList{Mail}
        << QStringList() << QStringList() << QStringList();
    // Without a base nothing tells a removal from an addition: both are kept.
    QTest::newRow("one side lacks an entry, two-way")
        << none << TEntryList{Mail, Bank} << TEntryList{Mail} << TEntryList{Mail, Bank} << QStringList()
        << QStringList() << QStringList();
    QTest::newRow("removed on the other side, edited here")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail, bank2} << TEntryList{Mail}
        << TEntryList{Mail, bank2} << QStringList() << QStringList() << QStringList();
    QTest::newRow("removed here, edited there")
        << OptionalEntries(TEntryList{Mail, Bank}) << TEntryList{Mail} << TEntryList{Mail, bank2}
        << TEntryList{Mail, bank2} << QStringList{"bank"} << QStringList() << QStringList();

    // A Site that several entries share is matched by Site and Login.
    const TRowData mailBob = Entry("mail", "bob", "pw-bob", T1);
    const TRowData mailBob2 = Entry("mail", "bob", "pw-bob2", T2);
    QTest::newRow("shared Site, each side edits another Login")
        << OptionalEntries(TEntryList{Mail, mailBob}) << TEntryList{mail2, mailBob} << TEntryList{Mail, mailBob2}
        << TEntryList{mail2, mailBob2} << QStringList{"mail"} << QStringList() << QStringList();
    QTest::newRow("shared Site on one side only, two-way")
        << none << TEntryList{Mail} << TEntryList{mailBob, Mail} << TEntryList{mailBob, Mail} << QStringList{"mail"}
        << QStringList() << QStringList();
    // Equal Site and Login: the n-th with the n-th, in stored order.
    const TRowData first = Entry("mail", "ann", "first", T1);
    const TRowData second = Entry("mail", "ann", "second", T1);
    const TRowData firstEdited = Entry("mail", "ann", "first edited", T2);
    const TRowData secondEdited = Entry("mail", "ann", "second edited", T2);
    QTest::newRow("equal Site and Login, n-th with n-th")
        << OptionalEntries(TEntryList{first, second}) << TEntryList{firstEdited, second}
        << TEntryList{first, secondEdited} << TEntryList{firstEdited, secondEdited} << QStringList{"mail"}
        << QStringList() << QStringList();
    // Equal entries are matched before the n-th meets the n-th: a twin added before an
    // entry both sides hold does not make that entry an edit.
    const TRowData twin = Entry("mail", "ann", "a twin", T2);
    QTest::newRow("a twin added before an entry both hold")
        << none << TEntryList{Mail} << TEntryList{twin, Mail} << TEntryList{twin, Mail} << QStringList{"mail"}
        << QStringList() << QStringList();
    // Sites match as the sort compares them: ASCII case folded, nothing trimmed.
    const TRowData mailUpper = Entry("MAIL", "ann", "pw-mail", T2);
    QTest::newRow("Site case changed on one side")
        << OptionalEntries(TEntryList{Mail}) << TEntryList{Mail} << TEntryList{mailUpper} << TEntryList{mailUpper}
        << QStringList{"MAIL"} << QStringList() << QStringList();
    const TRowData mailSpaced = Entry(" mail", "ann", "pw-mail", T1);
    QTest::newRow("a Site with a space is another Site")
        << none << TEntryList{Mail} << TEntryList{mailSpaced} << TEntryList{mailSpaced, Mail} << QStringList{" mail"}
        << QStringList() << QStringList();
    const TRowData eAcute = Entry(QStringLiteral("\u00e9"), "", "x", T1);
    const TRowData eAcuteUpper = Entry(QStringLiteral("\u00c9"), "", "y", T1);
    QTest::newRow("non-ASCII letters are not folded")
        << none << TEntryList{eAcute} << TEntryList{eAcuteUpper} << TEntryList{eAcuteUpper, eAcute}
        << QStringList{QStringLiteral("\u00c9")} << QStringList() << QStringList();

    // Blank Site and Login: matched by all four fields, so two notes are two entries.
    const TRowData note = Entry("", "", "note", T1);
    const TRowData otherNote = Entry(" ", "", "another note", T1);
    QTest::newRow("blank Site and Login, different content")
        << none << TEntryList{note} << TEntryList{otherNote} << TEntryList{note, otherNote} << QStringList{" "}
        << QStringList() << QStringList();
    QTest::newRow("blank Site and Login, removed on the other side")
        << OptionalEntries(TEntryList{note, Mail}) << TEntryList{note, Mail} << TEntryList{Mail} << TEntryList{Mail}
        << QStringList() << QStringList{""} << QStringList();
    QTest::newRow("entries without data take no part")
        << none << TEntryList{Entry(" ", "\t", "", T1), Mail} << TEntryList{Mail, Entry("", "", "", "")}
        << TEntryList{Mail} << QStringList() << QStringList() << QStringList();

    // A side that already holds the second entry gains nothing from the same merge again.
    QTest::newRow("second entry already kept")
        << none << TEntryList{mail3, mail2Second} << TEntryList{mail2} << TEntryList{mail3, mail2Second}
        << QStringList() << QStringList() << QStringList();
    // The sides order common entries differently: of the entries each side would put next,
    // the first by content goes first, on both computers.
    QTest::newRow("contradicting orders")
        << none << TEntryList{Mail, Bank, Shop} << TEntryList{Shop, Bank, Mail} << TEntryList{Mail, Bank, Shop}
        << QStringList() << QStringList() << QStringList();
}

void tst_EntryListMerge::merges() {
    QFETCH(OptionalEntries, base);
    QFETCH(TEntryList, local);
    QFETCH(TEntryList, other);
    QFETCH(TEntryList, merged);
    QFETCH(QStringList, fromOther);
    QFETCH(QStringList, removedByOther);
    QFETCH(QStringList, keptTwice);
    const TEntryList *common = base ? &*base : nullptr;

    EntryMergeReport report;
    const TEntryList result = MergeEntryLists(common, local, other, &report);
    QCOMPARE(EntriesToJson(result), EntriesToJson(merged));
    QCOMPARE(Sites(report.FromOther), fromOther);
    QCOMPARE(Sites(report.RemovedByOther), removedByOther);
    QCOMPARE(Sites(report.KeptTwice), keptTwice);

    // The other computer merges the same versions the other way round.
    QCOMPARE(EntriesToJson(MergeEntryLists(common, other, local)), EntriesToJson(merged));

    // Merging the result with either input again changes nothing and reports nothing.
    for (const TEntryList *input : {&local, &other}) {
        for (const bool resultIsLocal : {true, false}) {
            EntryMergeReport again;
            const TEntryList twice = resultIsLocal ? MergeEntryLists(common, result, *input, &again)
                                                   : MergeEntryLists(common, *input, result, &again);
            QCOMPARE(AsSet(twice), AsSet(result));
            QVERIFY(again.KeptTwice.isEmpty());
        }
    }
}

void tst_EntryListMerge::secondEntryCarriesItsOwnStamp() {
    QCOMPARE(MarkedSite(Entry("mail", "ann", "pw", T2)), "mail ~" + T2);
    QCOMPARE(MarkedSite(Entry("mail", "ann", "pw", "")), QStringLiteral("mail ~"));
}

void tst_EntryListMerge::randomVersionsLoseNothing_data() {
    QTest::addColumn<bool>("threeWay");
    QTest::newRow("two-way") << false;
    QTest::newRow("three-way") << true;
}

// Versions of a small list changed at random on two sides, from few values so that Sites,
// Logins and whole entries collide: every rule above meets every other.
void tst_EntryListMerge::randomVersionsLoseNothing() {
    QFETCH(bool, threeWay);
    QRandomGenerator random(threeWay ? 32 : 23);
    const QStringList sites{"mail", "MAIL", "bank", " ", ""};
    const QStringList logins{"ann", "bob", ""};
    const QStringList passwords{"p1", "p2"};
    const QStringList stamps{T1, T2};
    const auto pick = [&random](const QStringList &values) { return values[random.bounded(values.size())]; };
    const auto newEntry = [&] { return Entry(pick(sites), pick(logins), pick(passwords), pick(stamps)); };
    const auto changed = [&](TEntryList list) {
        for (int step = random.bounded(4); step > 0; --step) {
            const int at = list.isEmpty() ? 0 : random.bounded(int(list.size()));
            switch (list.isEmpty() ? 0 : random.bounded(4)) {
            case 0:
                list.insert(random.bounded(int(list.size()) + 1), newEntry());
                break;
            case 1:
                list.removeAt(at);
                break;
            case 2:
                list[at].Password = pick(passwords);
                list[at].Updated = pick(stamps);
                break;
            default:
                list.move(at, random.bounded(int(list.size())));
            }
        }
        return list;
    };

    for (int round = 0; round < 3000; ++round) {
        TEntryList base;
        for (int count = random.bounded(4); count > 0; --count)
            base.append(newEntry());
        const TEntryList local = changed(base);
        const TEntryList other = changed(base);
        // With twins (two entries of one list alike in Site and Login) a base can be read
        // two ways: merged again, the result may pair them otherwise and keep one twice.
        // Nothing is lost either way; two-way merges take twins too.
        if (threeWay && (HasTwins(base) || HasTwins(local) || HasTwins(other)))
            continue;
        const TEntryList *common = threeWay ? &base : nullptr;
        const QByteArray name = EntriesToJson(base) + " / " + EntriesToJson(local) + " / " + EntriesToJson(other);

        const TEntryList result = MergeEntryLists(common, local, other);
        QVERIFY2(EntriesToJson(MergeEntryLists(common, other, local)) == EntriesToJson(result), name.constData());
        for (const TEntryList *input : {&local, &other}) {
            const TEntryList twice = MergeEntryLists(common, result, *input);
            QVERIFY2(AsSet(twice) == AsSet(result),
                     (name + " gave " + EntriesToJson(result) + ", then " + EntriesToJson(twice)).constData());
            if (threeWay)
                continue;
            // Without a base nothing is removed: each entry stays, as it was or marked.
            for (const TRowData &entry : *input) {
                TRowData marked = entry;
                marked.Name = MarkedSite(entry);
                const QList<QByteArray> kept = AsSet(result);
                QVERIFY2(!EntryHasData(entry) || kept.contains(AsSet({entry})[0]) || kept.contains(AsSet({marked})[0]),
                         name.constData());
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_EntryListMerge)
#include "tst_EntryListMerge.moc"
