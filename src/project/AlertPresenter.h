#pragma once

#include "project/Alert.h"

// Asks the user a modal question; the window shows a message box, tests answer from a script.
class AlertPresenter
{
public:
    struct Response
    {
        // Index into the alert's button titles.
        int buttonIndex = 0;
        bool suppressionChecked = false;
    };

    virtual ~AlertPresenter() = default;

    virtual Response runModal(const Alert &alert) = 0;
};
