/*
 * Maps an interface document's type string to a platform and an element name to a class name.
 * platformOf reads the dot-separated segment that follows one starting with "InterfaceBuilder".
 * classOf prefers a custom class, then a table of exceptions, then builds the name from the
 * platform prefix and the capitalised element name.
 */
#include "InterfaceClassNames.h"

#include <QStringList>
#include <array>

namespace {

struct PlatformRule
{
    QLatin1StringView name;
    InterfaceClassNames::Platform platform;
};

// The platform is the part of the type after the tool's name:
// "com.apple.InterfaceBuilder3.CocoaTouch.Storyboard.XIB" -> "CocoaTouch".
constexpr std::array platformRules {
    PlatformRule { QLatin1StringView("Cocoa"), InterfaceClassNames::Platform::Cocoa },
    PlatformRule { QLatin1StringView("CocoaTouch"), InterfaceClassNames::Platform::UIKit },
    PlatformRule { QLatin1StringView("AppleTV"), InterfaceClassNames::Platform::UIKit },
};

struct ClassRule
{
    QLatin1StringView element;
    QLatin1StringView cocoaClass;
    QLatin1StringView uikitClass;
};

// Elements whose class is not the platform prefix followed by the capitalised element
// name (button -> NSButton / UIButton, menuItem -> NSMenuItem).
constexpr std::array classRules {
    ClassRule { QLatin1StringView("customView"), QLatin1StringView("NSView"), QLatin1StringView("UIView") },
    ClassRule { QLatin1StringView("customObject"), QLatin1StringView("NSObject"), QLatin1StringView("NSObject") },
    ClassRule { QLatin1StringView("mapView"), QLatin1StringView("MKMapView"), QLatin1StringView("MKMapView") },
    ClassRule { QLatin1StringView("wkWebView"), QLatin1StringView("WKWebView"), QLatin1StringView("WKWebView") },
};

} // namespace

std::optional<InterfaceClassNames::Platform> InterfaceClassNames::platformOf(QStringView documentType)
{
    const QList<QStringView> parts = documentType.split(u'.');
    // The bound i + 1 < size keeps parts[i + 1] in range, so a type whose last segment is the
    // InterfaceBuilder one yields nothing.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        // This is a prefix match, so "InterfaceBuilder3" qualifies.
        if (!parts[i].startsWith(u"InterfaceBuilder"))
            continue;
        for (const PlatformRule &rule : platformRules) {
            // The match is exact and case-sensitive. In "InterfaceBuilder3.CocoaTouch.Storyboard"
            // the segment "CocoaTouch" maps to UIKit and does not match "Cocoa".
            if (parts[i + 1] == rule.name)
                return rule.platform;
        }
    }
    return std::nullopt;
}

QString InterfaceClassNames::classOf(QStringView element, QStringView customClass, Platform platform)
{
    if (!customClass.isEmpty())
        return customClass.toString();
    // Table entries take precedence over generated names; customObject, for example, is NSObject
    // on both platforms.
    for (const ClassRule &rule : classRules) {
        if (element == rule.element)
            return platform == Platform::Cocoa ? QString(rule.cocoaClass) : QString(rule.uikitClass);
    }
    // This guard keeps first(1) from running on an empty name.
    if (element.isEmpty())
        return {};
    const QLatin1StringView prefix(platform == Platform::Cocoa ? "NS" : "UI");
    // Only the first character is uppercased: "tableView" on UIKit gives "UITableView".
    return prefix + element.first(1).toString().toUpper() + element.sliced(1).toString();
}
