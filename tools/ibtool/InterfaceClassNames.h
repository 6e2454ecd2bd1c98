#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Names the Cocoa or UIKit class that an element of an interface document stands for.
class InterfaceClassNames
{
public:
    enum class Platform { Cocoa, UIKit };

    // The platform of a document's `type` attribute; nothing for types we cannot read.
    static std::optional<Platform> platformOf(QStringView documentType);

    // `customClass` when the element has one, else the class of the element name.
    static QString classOf(QStringView element, QStringView customClass, Platform platform);
};
