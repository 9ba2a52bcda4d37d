#include "core/Globals.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarsel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setQuitOnLastWindowClosed(true);

    InitGlobals();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarsel Calculator"));
    window.resize(986, 710);
    window.show();
    return app.exec();
}
