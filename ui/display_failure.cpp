/*
 * Swaps in a message handler for the life of the report object and gathers messages in a list
 * shared by the whole file. A fatal message ends the process at once; otherwise the destructor
 * writes the list out in order.
 */
#include "ui/display_failure.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, since the context's pointer may not outlive the handler call.
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> heldMessages;

void ReportNoDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray reason = display.isEmpty() ? QByteArray("no display (DISPLAY is not set)")
                                                : "cannot open the display " + display;
    std::fprintf(stderr,
                 "zephrane: %s; start it on a desktop, over ssh -X, or as xvfb-run -a zephrane\n",
                 reason.constData());
}

void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort when this returns.
        ReportNoDisplay();
        // Runs no destructors, so the held messages are dropped unwritten.
        std::_Exit(1);
    }
    heldMessages.push_back({type, QByteArray(context.category), text});
}

} // namespace

DisplayFailureReport::DisplayFailureReport()
    : previousHandler(qInstallMessageHandler(HoldOrReport)) {}

DisplayFailureReport::~DisplayFailureReport() {
    // Must come before the loop: qt_message_output calls the installed handler, and HoldOrReport
    // would append to the list being walked.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}
