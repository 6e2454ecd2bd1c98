/*
 * Maps the log's image names to the application style's standard icons; the table is built once,
 * on the first call.
 */
#include "ui/log/LoggingImage.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

QIcon LoggingImage::named(const QString &name)
{
    static const QHash<QString, QStyle::StandardPixmap> pixmaps {
        { QStringLiteral("warning.png"), QStyle::SP_MessageBoxWarning },
        { QStringLiteral("error.png"), QStyle::SP_MessageBoxCritical },
        { QStringLiteral("NSInfo"), QStyle::SP_MessageBoxInformation },
        { QStringLiteral("error_small"), QStyle::SP_MessageBoxCritical },
        { QStringLiteral("success_small"), QStyle::SP_DialogApplyButton },
    };
    const auto found = pixmaps.constFind(name);
    // Names not in the table give a null icon; setSummary hides its image on that.
    if (found == pixmaps.cend())
        return {};
    return QApplication::style()->standardIcon(*found);
}
