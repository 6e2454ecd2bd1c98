#include "LocalizablePropertyRules.h"

#include <array>
#include <span>

namespace {

enum class Owner { Element, Parent, Grandparent };
enum class Source { Attribute, Content };

using namespace Qt::Literals::StringLiterals;

// Names under which interface objects keep texts for the user, as attributes
// (title="OK") or as `string` children (<string key="text">...</string>).
constexpr std::array textNames { "title"_L1, "alternateTitle"_L1, "text"_L1, "placeholder"_L1, "placeholderString"_L1,
    "toolTip"_L1, "label"_L1, "paletteLabel"_L1, "prompt"_L1, "headerTitle"_L1, "footerTitle"_L1 };
constexpr std::array titleOnly { "title"_L1 };

struct PropertyRule
{
    // The element that holds the text; empty for any interface object (an element with an id).
    QLatin1StringView element;
    // The element's required parent; empty for any.
    QLatin1StringView parent;
    // The interface object whose ID the key carries.
    Owner owner;
    Source source;
    // The attributes, or for content the `key` values, that hold texts.
    std::span<const QLatin1StringView> names;
    // The property: {name} is the attribute or key, {key} the element's key, {index} its position.
    QLatin1StringView pattern;
};

// The first rule whose element and parent match decides; a rule that matches but finds
// no text still stops the search (a column's header cell is no object of its own).
constexpr std::array rules {
    // <button id="b"><state key="normal" title="OK"/></button> -> b.normalTitle
    PropertyRule { "state"_L1, {}, Owner::Parent, Source::Attribute, titleOnly, "{key}Title"_L1 },
    // <segmentedControl id="s"><segments><segment title="A"/>... -> s.segmentTitles[0]
    PropertyRule {
        "segment"_L1, "segments"_L1, Owner::Grandparent, Source::Attribute, titleOnly, "segmentTitles[{index}]"_L1 },
    // <tableColumn id="c"><tableHeaderCell key="headerCell" title="Name"/> -> c.headerCell.title
    PropertyRule {
        "tableHeaderCell"_L1, "tableColumn"_L1, Owner::Parent, Source::Attribute, titleOnly, "headerCell.{name}"_L1 },
    // <textView id="t"><string key="text">Long text</string></textView> -> t.text
    PropertyRule { "string"_L1, {}, Owner::Parent, Source::Content, textNames, "{name}"_L1 },
    // <buttonCell id="c" title="OK"/> -> c.title
    PropertyRule { {}, {}, Owner::Element, Source::Attribute, textNames, "{name}"_L1 },
};

bool matches(const PropertyRule &rule, const QList<InterfaceElement> &stack)
{
    const InterfaceElement &element = stack.last();
    if (rule.element.isEmpty() ? element.id.isEmpty() : element.name != rule.element)
        return false;
    if (rule.parent.isEmpty())
        return true;
    return stack.size() > 1 && stack[stack.size() - 2].name == rule.parent;
}

const InterfaceElement *ownerOf(Owner owner, const QList<InterfaceElement> &stack)
{
    const qsizetype depth = owner == Owner::Element ? 1 : owner == Owner::Parent ? 2 : 3;
    return stack.size() >= depth ? &stack[stack.size() - depth] : nullptr;
}

bool isTextName(const PropertyRule &rule, QStringView name)
{
    return std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end();
}

QString propertyName(const PropertyRule &rule, QStringView name, const InterfaceElement &element)
{
    QString property = rule.pattern;
    return property.replace("{name}"_L1, name.toString())
        .replace("{key}"_L1, element.key)
        .replace("{index}"_L1, QString::number(element.index));
}

} // namespace

QList<LocalizableProperty> LocalizablePropertyRules::propertiesOf(
    const QList<InterfaceElement> &stack, const QXmlStreamAttributes &attributes)
{
    const auto rule
        = std::find_if(rules.begin(), rules.end(), [&](const PropertyRule &r) { return matches(r, stack); });
    if (rule == rules.end())
        return {};
    const InterfaceElement *owner = ownerOf(rule->owner, stack);
    if (!owner || owner->id.isEmpty())
        return {};

    const InterfaceElement &element = stack.last();
    QList<LocalizableProperty> properties;
    if (rule->source == Source::Content) {
        if (isTextName(*rule, element.key))
            properties.append({ owner->id, owner->className, propertyName(*rule, element.key, element), {}, {} });
        return properties;
    }
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (isTextName(*rule, name)) {
            properties.append({ owner->id, owner->className, propertyName(*rule, name, element), name.toString(),
                attribute.value().toString() });
        }
    }
    return properties;
}
