// Start-up and shutdown: one window, the message loop, and the evaluator's strings
// released at the end.
#include "formula/decimal_symbol.h"
#include "formula/grammar.h"
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephrane"));
    QApplication::setOrganizationName(QStringLiteral("Corvella"));
    // Lets Wayland compositors match the window to zephrane.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zephrane"));

    int exitCode = 0;
    {
        TForm1 Form1(ReadUserDecimalSymbol());
        Form1.show();
        exitCode = QApplication::exec();
    }
    ReleaseScanState();
    return exitCode;
}
