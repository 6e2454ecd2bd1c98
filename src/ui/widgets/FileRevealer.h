#pragma once

#include <QString>

// Shows a file selected in the system's file manager.
class FileRevealer
{
public:
    // Linux: the freedesktop file manager's ShowItems where one answers on the session
    // bus, else the containing folder opened with the desktop's handler. macOS and
    // Windows: the platform's own reveal. An empty path does nothing.
    static void revealFile(const QString &path);
};
