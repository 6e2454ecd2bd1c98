#pragma once

#include "project/Alert.h"

#include <QString>

// The question asked when the interface-file tool does not work, at start-up and when
// the preferences close.
class IBToolCheckAlert
{
public:
    // The buttons, in the alert's order.
    enum class Answer { ContinueWithoutIBSupport = 0, ConfigureIB = 1, CheckIBAgain = 2 };

    // Names the tool that failed; with the suppression check box ("Do not show this
    // message again") or without.
    static Alert alert(bool withSuppressionButton, const QString &toolPath);
};
