#include "ui/help_and_version.h"

#include "ui/parent_console.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <initializer_list>

namespace {

// The options that QGuiApplication and QApplication read and remove from the arguments
// when the window starts: accepted here so that they reach Qt, and kept out of the help.
void AddQtOptions(QCommandLineParser& parser) {
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option{QLatin1String(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Help and version are the program's output: a failed write is not a success.
int PrintAnswer(const QString& text) {
    Print(stdout, text);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        Print(stderr, QStringLiteral("zephrane: cannot write to standard output\n"));
        return 2;
    }
    return 0;
}

} // namespace

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    UseParentConsoleForUnconnectedStreams();
    // The parser's texts name the program as started; it needs an application object for
    // that, and a core one opens no display.
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the molecular weight of a chemical formula in a window."));
    // Qt's own options are single words after a single dash: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    AddQtOptions(parser);

    const QString program = QCoreApplication::arguments().constFirst();
    QString error;
    if (!parser.parse(QCoreApplication::arguments())) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1': the formula is typed into the window.")
                    .arg(parser.positionalArguments().constFirst());
    }
    if (!error.isEmpty()) {
        Print(stderr,
              QStringLiteral("%1: %2\nUsage: %1 [--help] [--version]\n").arg(program, error));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        return PrintAnswer(parser.helpText());
    }
    if (parser.isSet(version)) {
        return PrintAnswer(QCoreApplication::applicationName() + QLatin1Char(' ') +
                           QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    }
    return std::nullopt;
}
