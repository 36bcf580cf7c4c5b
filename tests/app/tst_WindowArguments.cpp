// keyhaven's command line: parsed in-process, and --help and --version answered by the
// built program on a machine without a display.
#include "ProgramInfo.h"
#include "WindowArguments.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Lets WindowArguments::Request serve as a QTest data column.
Q_DECLARE_METATYPE(WindowArguments::Request)

class tst_WindowArguments : public QObject {
    Q_OBJECT

private slots:
    void parsesArguments_data();
    void parsesArguments();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
};

// Each row holds the arguments after the program's name, the request expected, and the DataDir and
// RefusedWhy expected; both are empty where they do not apply.
void tst_WindowArguments::parsesArguments_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<WindowArguments::Request>("request");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("refusedWhy");

    using Request = WindowArguments::Request;
    QTest::newRow("nothing") << QStringList() << Request::Run << QString() << QString();
    QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "/srv/v"} << Request::Run << "/srv/v" << QString();
    QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=v w"} << Request::Run << "v w" << QString();
    QTest::newRow("-h") << QStringList{"-h"} << Request::Help << QString() << QString();
    // Help wins even when it comes after an option that was parsed correctly.
    QTest::newRow("--help after --data-dir")
        << QStringList{"--data-dir", "v", "--help"} << Request::Help << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Request::Version << QString() << QString();
    // Before QApplication has taken them, Qt's own options are unknown here.
    QTest::newRow("--help beside Qt's -platform")
        << QStringList{"-platform", "xcb", "--help"} << Request::Help << QString() << QString();
    // --version wins over the missing value, which on its own is refused, as the last row shows.
    QTest::newRow("--version beside a missing value")
        << QStringList{"--version", "--data-dir"} << Request::Version << QString() << QString();
    // The reason names the option without its leading dashes.
    QTest::newRow("unknown option") << QStringList{"--lock"} << Request::Refused << QString()
                                    << "Unknown option 'lock'.";
    QTest::newRow("--data-dir without its value")
        << QStringList{"--data-dir"} << Request::Refused << QString() << "Missing value after '--data-dir'.";
}

void tst_WindowArguments::parsesArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(WindowArguments::Request, request);
    QFETCH(QString, dataDir);
    QFETCH(QString, refusedWhy);
    // The parser expects argv's layout, with the program's name first.
    arguments.prepend(QStringLiteral("keyhaven"));
    const WindowArguments parsed = ParseWindowArguments(arguments);
    QCOMPARE(parsed.What, request);
    QCOMPARE(parsed.DataDir, dataDir);
    QCOMPARE(parsed.RefusedWhy, refusedWhy);
}

// Each row holds the built program's expected exit code, standard output and standard error,
// compared byte for byte.
void tst_WindowArguments::programAnswersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The usage comes from the same function the program prints from, so the rows do not copy its
    // text.
    const QByteArray usage = WindowUsage();
    QVERIFY(usage.startsWith("usage: keyhaven [--data-dir DIR]\n"));
    const QByteArray none;
    // The version line is the program's name, a space, ProgramVersion and a newline.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("keyhaven ") + ProgramVersion + '\n'
                               << none;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << none;
    QTest::newRow("-h after Qt's -platform") << QStringList{"-platform", "xcb", "-h"} << 0 << usage << none;
    // Refused only once QApplication has taken its own options: here the platform that
    // needs no display.
    QTest::newRow("unknown option") << QStringList{"-platform", "offscreen", "--lock"} << 2 << none
                                    << "keyhaven: Unknown option 'lock'.\n" + usage;
}

void tst_WindowArguments::programAnswersWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // Without these variables there is no display to connect to, so the rows that name the xcb
    // platform can only exit 0 if help or version is answered before a window system is needed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    const QTemporaryDir runtime; // else Qt warns that XDG_RUNTIME_DIR is not set
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    // KEYHAVEN_EXE is the path of the built program, given to the test as a macro.
    program.start(QStringLiteral(KEYHAVEN_EXE), arguments);
    // Waits up to 30 seconds; a program that hangs fails here instead of blocking the run.
    QVERIFY(program.waitForFinished(30'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardOutput(), out);
    QCOMPARE(program.readAllStandardError(), err);
}

QTEST_GUILESS_MAIN(tst_WindowArguments)
#include "tst_WindowArguments.moc"
