// Started where there is no display, Qt prints three lines of its own, advises to
// reinstall and aborts (status 134). This says instead, in one line, what to do.
#pragma once

#include <QList>
#include <QtMessageHandler>

// While it lives, the messages Qt writes are held back. Should Qt fail to open its
// platform (it reports that as a fatal message), the program ends with status 1 and one
// line on standard error naming a display, ssh -X and xvfb-run. Otherwise the held
// messages are written as usual when it ends. Make one around the application object.
class DisplayFailureReport {
public:
    DisplayFailureReport();
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;

private:
    QtMessageHandler previousHandler;
};
