#pragma once

#include "project/Alert.h"

#include <QCoreApplication>
#include <QList>

class Error;

// The "Error saving project" alert: one line for each file and language that did not
// reach the disk, with the system's reason.
class SaveFailureAlert
{
    Q_DECLARE_TR_FUNCTIONS(SaveFailureAlert)

public:
    static Alert alert(const QList<Error> &failures);
    // "App/de.lproj/Localizable.strings (de): Permission denied".
    static QString describe(const Error &failure);
};
