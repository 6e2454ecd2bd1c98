#pragma once

#include <QIcon>
#include <QString>

// The log's images by the names entries and summaries use ("warning.png", "error.png",
// "NSInfo", "error_small", "success_small"), drawn from the style's standard icons.
class LoggingImage
{
public:
    // A null icon for an empty or unknown name.
    static QIcon named(const QString &name);
};
