// The yardstick for the program's start-up: the least a Qt Widgets program can show, a
// window with one button. tools/startup-benchmark starts it and the program alternately.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    QPushButton button("Button", &window);
    window.show();
    return application.exec();
}
