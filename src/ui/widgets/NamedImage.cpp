/*
 * Maps the few image names it knows to standard style icons, ignoring a trailing .png, and renders
 * them square at the requested size.
 */
#include "ui/widgets/NamedImage.h"

#include <QApplication>
#include <QStyle>

QPixmap NamedImage::pixmap(const QString &name, int size)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    QStyle::StandardPixmap icon;
    if (base == QLatin1String("check_message_icon") || base == QLatin1String("success_small"))
        icon = QStyle::SP_DialogApplyButton;
    else if (base == QLatin1String("error_message_icon") || base == QLatin1String("error_small"))
        icon = QStyle::SP_MessageBoxCritical;
    else
        return {};
    return QApplication::style()->standardIcon(icon).pixmap(size, size);
}
