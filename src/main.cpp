#include "app/App.h"
#include "app/VekFileTypes.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarsel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The document file types exist before the application object and any window.
    VekFileTypes::Init();
    App app;
    app.Event_Open();
    return application.exec();
}
