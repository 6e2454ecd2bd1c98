#pragma once

#include "project/Alert.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class Error;

// The "Error saving project" alert: one line for each file and language that did not
// reach the disk, with the system's reason.
class SaveFailureAlert
{
    Q_DECLARE_TR_FUNCTIONS(SaveFailureAlert)

public:
    static const QString ErrorDomain;
    static const QString FailuresKey;

    static Alert alert(const QList<Error> &failures);
    // One error for the failures (the one itself when alone), describing each; failuresIn()
    // gives them back.
    static Error combined(const QList<Error> &failures);
    static QList<Error> failuresIn(const Error &error);
    // "App/de.lproj/Localizable.strings (de): Permission denied".
    static QString describe(const Error &failure);
};
