// Following chains of symbolic links to the file they finally name: absolute and relative
// targets, links through linked folders, dangling chains and loops.
#include "ResolveSymlinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using Links = QList<QPair<QString, QString>>; // link name, target as stored in the link

class tst_ResolveSymlinks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void endsWhereTheChainEnds_data();
    void endsWhereTheChainEnds();
    void refusesALoop_data();
    void refusesALoop();
    void followsLinksFromTheWorkingFolder();

private:
    void MakeLinks(const Links &links) const;

    std::unique_ptr<QTemporaryDir> FDir;
    QString FRoot; // the temporary folder without any link in its path
};

void tst_ResolveSymlinks::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // The canonical path has every link in the temporary folder's own path already resolved, so
    // the expected paths built from FRoot can be compared directly with what ResolveSymlinks
    // returns.
    FRoot = QFileInfo(FDir->path()).canonicalFilePath();
    QVERIFY(QDir(FRoot).mkpath(QStringLiteral("real/deeper")));
    // Opening for writing creates real/vault.dat as an empty file; the file only has to exist.
    QVERIFY(QFile(FRoot + QStringLiteral("/real/vault.dat")).open(QIODevice::WriteOnly));
}

// Each target is stored exactly as given, so a relative target stays relative and is later read
// from the folder that holds the link. A link may name something that does not exist yet, so the
// order of the entries does not matter.
void tst_ResolveSymlinks::MakeLinks(const Links &links) const {
    for (const auto &[name, target] : links) {
        const QString linkPath = FRoot + '/' + name;
        QVERIFY2(symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()) == 0,
                 qPrintable(linkPath));
    }
}

// Qt Test runs the data function before init makes this row's folder, so absolute targets carry
// %R. The test function replaces %R with FRoot once the folder exists.
void tst_ResolveSymlinks::endsWhereTheChainEnds_data() {
    QTest::addColumn<Links>("links");
    QTest::addColumn<QString>("start");    // relative to the temporary folder
    QTest::addColumn<QString>("resolved"); // relative to the temporary folder, %R for its absolute path

    QTest::newRow("plain file") << Links{} << "real/vault.dat"
                                << "real/vault.dat";
    // A path with no link in it comes back unchanged, even when its file does not exist.
    QTest::newRow("missing file") << Links{} << "real/new.dat"
                                  << "real/new.dat";
    QTest::newRow("one link") << Links{{"link1", "real/vault.dat"}} << "link1"
                              << "real/vault.dat";
    QTest::newRow("two links, relative targets") << Links{{"link1", "real/vault.dat"}, {"link2", "link1"}} << "link2"
                                                 << "real/vault.dat";
    QTest::newRow("two links, absolute targets")
        << Links{{"link1", "%R/real/vault.dat"}, {"link2", "%R/link1"}} << "link2"
        << "real/vault.dat";
    // A relative target is taken from the folder that holds the link.
    QTest::newRow("link inside a folder, pointing up")
        << Links{{"real/deeper/up", "../vault.dat"}, {"link2", "real/deeper/up"}} << "link2"
        << "real/vault.dat";
    // ".." after a linked folder goes up from the folder it names, not from the link.
    QTest::newRow("relative target through a linked folder")
        << Links{{"deep", "real/deeper"}, {"real/deeper/up", "../vault.dat"}} << "deep/up"
        << "real/vault.dat";
    // A link in the middle of the path is resolved as well, not only its last name.
    QTest::newRow("file in a linked folder") << Links{{"folder", "real"}} << "folder/vault.dat"
                                             << "real/vault.dat";
    // Following stops at the first name that does not exist. Here link2 leads to link1, which
    // leads to real/new.dat; that file is missing, so its path is the result.
    QTest::newRow("dangling chain: the first save creates its end")
        << Links{{"link1", "real/new.dat"}, {"link2", "link1"}} << "link2"
        << "real/new.dat";
    // The missing folder does not stop the result: the target path is returned as it stands.
    QTest::newRow("dangling link into a missing folder") << Links{{"link1", "%R/missing/new.dat"}} << "link1"
                                                         << "missing/new.dat";
}

void tst_ResolveSymlinks::endsWhereTheChainEnds() {
    QFETCH(Links, links);
    QFETCH(QString, start);
    QFETCH(QString, resolved);
    for (auto &link : links)
        link.second.replace(QStringLiteral("%R"), FRoot);
    MakeLinks(links);

    // The reason starts with a marker value and is compared again at the end. A successful
    // resolution must leave it untouched.
    QString reason = QStringLiteral("untouched");
    const std::optional<QString> end = ResolveSymlinks(FRoot + '/' + start, reason);
    QVERIFY2(end, qPrintable(reason));
    QCOMPARE(*end, FRoot + '/' + resolved);
    QCOMPARE(reason, QStringLiteral("untouched"));
}

void tst_ResolveSymlinks::refusesALoop_data() {
    QTest::addColumn<Links>("links");
    QTest::addColumn<bool>("loops");

    QTest::newRow("link to itself") << Links{{"self", "self"}} << true;
    QTest::newRow("two links in a circle") << Links{{"a", "b"}, {"b", "a"}} << true;
    // link0 names the file, and each later link names the one before it. Starting from the last of
    // these links follows exactly MaxSymlinkHops links. The next row adds one more link, so it
    // needs one hop past the limit and must be refused like a true loop.
    Links chain{{"link0", "real/vault.dat"}};
    for (int hop = 1; hop < MaxSymlinkHops; ++hop)
        chain.append({QStringLiteral("link%1").arg(hop), QStringLiteral("link%1").arg(hop - 1)});
    QTest::newRow("the longest chain followed") << chain << false;
    chain.append({QStringLiteral("link%1").arg(MaxSymlinkHops), QStringLiteral("link%1").arg(MaxSymlinkHops - 1)});
    QTest::newRow("one link more") << chain << true;
}

void tst_ResolveSymlinks::refusesALoop() {
    QFETCH(Links, links);
    QFETCH(bool, loops);
    MakeLinks(links);

    QString reason;
    // The last link in each list is where the chain starts: "self" itself, or "b" in the circle.
    const std::optional<QString> end = ResolveSymlinks(FRoot + '/' + links.last().first, reason);
    QCOMPARE(end.has_value(), !loops);
    // A refusal must report the system's text for ELOOP, and a success must leave the reason
    // empty.
    QCOMPARE(reason, loops ? qt_error_string(ELOOP) : QString());
    if (!loops)
        QCOMPARE(*end, FRoot + QStringLiteral("/real/vault.dat"));
}

// A relative start is taken from the working folder. The previous folder is restored before the
// comparisons, because a failing QCOMPARE returns at once and would otherwise leave FRoot as the
// working folder.
void tst_ResolveSymlinks::followsLinksFromTheWorkingFolder() {
    MakeLinks({{"link1", "real/vault.dat"}});
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(FRoot));
    QString reason;
    const std::optional<QString> fromLink = ResolveSymlinks(QStringLiteral("link1"), reason);
    // settings.ini does not exist, so only the working folder is put in front of it.
    const std::optional<QString> plain = ResolveSymlinks(QStringLiteral("settings.ini"), reason);
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(fromLink, FRoot + QStringLiteral("/real/vault.dat"));
    QCOMPARE(plain, FRoot + QStringLiteral("/settings.ini"));
}

QTEST_GUILESS_MAIN(tst_ResolveSymlinks)
#include "tst_ResolveSymlinks.moc"
