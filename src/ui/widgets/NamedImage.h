#pragma once

#include <QPixmap>
#include <QString>

// The images the core names ("check_message_icon", "error_message_icon",
// "success_small", "error_small", with or without ".png"), drawn from the style's icons.
class NamedImage
{
public:
    // A null pixmap for an empty or unknown name.
    static QPixmap pixmap(const QString &name, int size);
};
