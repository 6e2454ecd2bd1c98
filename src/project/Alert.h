#pragma once

#include <QString>
#include <QStringList>

// What a modal question to the user says and offers; the first button is the default.
struct Alert
{
    QString messageText;
    QString informativeText;
    QStringList buttonTitles;
    // Empty: the alert has no suppression check box.
    QString suppressionButtonTitle;
};
