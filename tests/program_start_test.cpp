// The built window program started as a user starts it: its command line and a machine
// without any display. None of these runs may need a display.
#include "version.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

struct Run {
    // -1 when the program did not end in time, -2 when a signal (Qt's abort) ended it.
    int exitStatus = -1;
    QString out;
    QString err;
};

// Starts the program with `arguments` where no display is set and Qt uses its X11 platform,
// as on a server or in an SSH session without forwarding.
Run RunWithoutDisplay(const QStringList& arguments, const QString& outputFile = QString()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
#ifndef Q_OS_WIN
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
#endif
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    process.start(QStringLiteral(ZEPHRANE_PATH), arguments);
    if (!process.waitForFinished(20'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
#ifdef Q_OS_WIN
    // Text written on Windows ends its lines the Windows way.
    run.out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    run.err.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return run;
}

} // namespace

class ProgramStartTest : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersion_data();
    void helpAndVersion();
    void failedWriteIsNoSuccess();
    void usageErrors_data();
    void usageErrors();
    void noDisplay_data();
    void noDisplay();
};

void ProgramStartTest::helpAndVersion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // The program names itself as started, which on Windows is with backslashes.
    const QString help = QStringLiteral("Usage: %1 [options]\n")
                             .arg(QDir::toNativeSeparators(QStringLiteral(ZEPHRANE_PATH)));
    const QString version = QStringLiteral("Zephrane %1\n").arg(QLatin1String(ZephraneVersion));
    QTest::newRow("--help") << QStringList{"--help"} << help;
    QTest::newRow("-h") << QStringList{"-h"} << help;
    QTest::newRow("--help-all") << QStringList{"--help-all"} << help;
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
    QTest::newRow("help wins over Qt's options")
        << QStringList{"-platform", "xcb", "--help"} << help;
}

void ProgramStartTest::helpAndVersion() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = RunWithoutDisplay(arguments);
    QCOMPARE(run.exitStatus, 0);
    QVERIFY2(run.out.startsWith(expected), qPrintable(run.out));
    QCOMPARE(run.err, QString());
    if (expected.startsWith(QLatin1String("Usage"))) {
        QVERIFY(run.out.contains(QLatin1String("--version")));
        QVERIFY(!run.out.contains(QLatin1String("platform")));
    } else {
        QCOMPARE(run.out, expected);
    }
}

void ProgramStartTest::failedWriteIsNoSuccess() {
    const Run run = RunWithoutDisplay({QStringLiteral("--version")}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitStatus, 2);
    QCOMPARE(run.err, QStringLiteral("zephrane: cannot write to standard output\n"));
}

void ProgramStartTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("unknown single-dash option") << QStringList{"-x"} << "Unknown option 'x'.";
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << "Missing value after '-platform'.";
    QTest::newRow("a formula") << QStringList{"H2O"} << "Unexpected argument 'H2O'";
}

void ProgramStartTest::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = RunWithoutDisplay(arguments);
    QCOMPARE(run.exitStatus, 2);
    QCOMPARE(run.out, QString());
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(reason), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QLatin1String("Usage: ")), qPrintable(lines[1]));
}

void ProgramStartTest::noDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("Qt's own option goes through to Qt") << QStringList{"-platform", "xcb"};
}

// Qt alone prints three lines, advises to reinstall and aborts.
void ProgramStartTest::noDisplay() {
#ifdef Q_OS_WIN
    QSKIP("a Windows session always has a display");
#endif
    QFETCH(QStringList, arguments);
    const Run run = RunWithoutDisplay(arguments);
    QCOMPARE(run.exitStatus, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
    for (const char* advice : {"display", "ssh -X", "xvfb-run"}) {
        QVERIFY2(run.err.contains(QLatin1String(advice)), qPrintable(run.err));
    }
}

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "program_start_test.moc"
