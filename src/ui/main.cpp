#include "ui/ApplicationActions.h"
#include "ui/XRDocumentWindow.h"

#include <QAction>
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DerevireduvuZureva"));
    QApplication::setOrganizationName(QStringLiteral("DerevireduvuZureva"));

    ApplicationActions actions;
    QObject::connect(actions.action(ApplicationCommand::Quit), &QAction::triggered, &application, &QApplication::quit);
    XRDocumentWindow window(&actions);
    window.show();
    return application.exec();
}
