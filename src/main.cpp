#include "app/App.h"
#include "app/UnattendedAnswerer.h"
#include "platform/Locations.h"
#include "ui/commands/VekFileTypes.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Names the user's Preferences folder too (Tarsel's own folder in the configuration folder).
    QApplication::setApplicationName(kApplicationName);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The screenshot script runs the program with nobody to answer its messages.
    if (!qEnvironmentVariableIsEmpty("TARSEL_SCREENSHOT_DIR"))
        SetMessageAnswerer(std::make_shared<UnattendedAnswerer>());

    // The document file types exist before the application object and any window.
    VekFileTypes::Init();
    App app;
    // Without its main window the program would wait invisibly for ever: it shuts down instead.
    if (!app.Event_Open()) {
        app.Event_Close();
        return 1;
    }
    return application.exec();
}
