#include "ui/application.h"

#include <QApplication>
#include <QMainWindow>

namespace mq::ui {

int RunDesigner(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mailquill");
    QMainWindow window;
    window.setWindowTitle("Mailquill");
    window.show();
    return app.exec();
}

}  // namespace mq::ui
