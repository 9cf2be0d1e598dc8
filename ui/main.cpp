// Start-up and shutdown: the command line, one window, the message loop, and the
// evaluator's strings released at the end.
#include "formula/grammar.h"
#include "numbers/decimal_symbol.h"
#include "ui/display_failure.h"
#include "ui/help_and_version.h"
#include "ui/main_window.h"
#include "version.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Zephrane"));
    QApplication::setApplicationVersion(QLatin1String(ZephraneVersion));
    QApplication::setOrganizationName(QStringLiteral("Corvella"));
    // Lets Wayland compositors match the window to zephrane.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zephrane"));

    // A plain start has no arguments and pays nothing for parsing them.
    if (argc > 1) {
        if (const std::optional<int> exitStatus = HandleCommandLine(argc, argv)) {
            return *exitStatus;
        }
    }

    std::unique_ptr<QApplication> application;
    {
        const DisplayFailureReport report;
        application = std::make_unique<QApplication>(argc, argv);
    }

    int exitCode = 0;
    {
        TForm1 Form1(ReadUserDecimalSymbol());
        Form1.show();
        exitCode = QApplication::exec();
    }
    ReleaseScanState();
    return exitCode;
}
