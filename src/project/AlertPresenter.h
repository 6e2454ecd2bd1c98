#pragma once

#include "project/Alert.h"

#include <functional>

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
    using SheetDidEnd = std::function<void(const Response &response)>;

    virtual ~AlertPresenter() = default;

    virtual Response runModal(const Alert &alert) = 0;

    // Shows the alert as a sheet on the document's window; didEnd gets the answer once
    // the user gave it. Without sheets the question is asked modally and answered at once.
    virtual void beginSheet(const Alert &alert, SheetDidEnd didEnd) { didEnd(runModal(alert)); }
    // Changes the sheet on screen (its check box); a modal answer is given already.
    virtual void updateSheet(const Alert &) { }
};
