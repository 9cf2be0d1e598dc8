// Measures a Qt program's start-up from outside its code: tools/startup-benchmark loads this
// library into the program with LD_PRELOAD, so the program itself has no switch or
// behaviour for benchmarking. No program links it.
//
// When the first window of the process is exposed (shown and painted), a zero-timer is
// queued; it fires once the event loop has handled what was pending, that is when the
// window is shown and the program idle. The probe then writes the CLOCK_MONOTONIC time in
// nanoseconds to the file named by STARTUP_PROBE_OUTPUT and ends the process at once, so
// that its peak memory is that of start-up and teardown is not counted.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

void ReportIdleAndExit() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const char* path = std::getenv("STARTUP_PROBE_OUTPUT");
    if (path != nullptr) {
        if (FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%lld\n", nanoseconds);
            std::fclose(file);
        }
    }
    _exit(0);
}

class FirstExposeWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                seen_ = true;
                QTimer::singleShot(0, &ReportIdleAndExit);
            }
        }
        return false;
    }

private:
    bool seen_ = false;
};

void InstallWatcher() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstExposeWatcher);
}

} // namespace

// Runs inside the QCoreApplication constructor of whatever program this library is loaded
// into.
Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)
