#include "LocalizablePropertyRules.h"

#include <array>
#include <span>

namespace {

enum class Owner { Element, Parent, Grandparent };
enum class Source { Attribute, Content };

using namespace Qt::Literals::StringLiterals;

// A name under which an element keeps a text, and the property the text is known by:
// {key} is the element's key, {index} its position among its parent's children.
struct TextName
{
    QLatin1StringView name;
    QLatin1StringView property;
};

// Names under which interface objects keep texts for the user, as attributes
// (title="OK") or as `string` children (<string key="text">...</string>). A view's tool
// tip is known as Apple's tool names it.
constexpr std::array textNames { TextName { "title"_L1, "title"_L1 },
    TextName { "alternateTitle"_L1, "alternateTitle"_L1 }, TextName { "text"_L1, "text"_L1 },
    TextName { "placeholder"_L1, "placeholder"_L1 }, TextName { "placeholderString"_L1, "placeholderString"_L1 },
    TextName { "toolTip"_L1, "ibShadowedToolTip"_L1 }, TextName { "label"_L1, "label"_L1 },
    TextName { "paletteLabel"_L1, "paletteLabel"_L1 }, TextName { "prompt"_L1, "prompt"_L1 },
    TextName { "headerTitle"_L1, "headerTitle"_L1 }, TextName { "footerTitle"_L1, "footerTitle"_L1 } };
constexpr std::array stateTitle { TextName { "title"_L1, "{key}Title"_L1 } };
// iOS segments have titles; Cocoa segments have labels and tool tips, kept by the cell.
constexpr std::array segmentTexts { TextName { "title"_L1, "segmentTitles[{index}]"_L1 },
    TextName { "label"_L1, "ibShadowedLabels[{index}]"_L1 },
    TextName { "toolTip"_L1, "ibShadowedToolTips[{index}]"_L1 } };
constexpr std::array headerCellTitle { TextName { "title"_L1, "headerCell.title"_L1 } };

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
    std::span<const TextName> names;
};

// The first rule whose element and parent match decides; a rule that matches but finds
// no text still stops the search (a column's header cell is no object of its own).
constexpr std::array rules {
    // <button id="b"><state key="normal" title="OK"/></button> -> b.normalTitle
    PropertyRule { "state"_L1, {}, Owner::Parent, Source::Attribute, stateTitle },
    // <segmentedControl id="s"><segments><segment title="A"/>... -> s.segmentTitles[0]
    // <segmentedCell id="c"><segments><segment label="A"/>... -> c.ibShadowedLabels[0]
    PropertyRule { "segment"_L1, "segments"_L1, Owner::Grandparent, Source::Attribute, segmentTexts },
    // <tableColumn id="c"><tableHeaderCell key="headerCell" title="Name"/> -> c.headerCell.title
    PropertyRule { "tableHeaderCell"_L1, "tableColumn"_L1, Owner::Parent, Source::Attribute, headerCellTitle },
    // <textView id="t"><string key="text">Long text</string></textView> -> t.text
    PropertyRule { "string"_L1, {}, Owner::Parent, Source::Content, textNames },
    // <buttonCell id="c" title="OK"/> -> c.title
    PropertyRule { {}, {}, Owner::Element, Source::Attribute, textNames },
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

const TextName *textName(const PropertyRule &rule, QStringView name)
{
    const auto found = std::find_if(
        rule.names.begin(), rule.names.end(), [name](const TextName &text) { return text.name == name; });
    return found == rule.names.end() ? nullptr : &*found;
}

QString propertyName(const TextName &text, const InterfaceElement &element)
{
    QString property = text.property;
    return property.replace("{key}"_L1, element.key).replace("{index}"_L1, QString::number(element.index));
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
        if (const TextName *text = textName(*rule, element.key))
            properties.append({ owner->id, owner->className, propertyName(*text, element), {}, {} });
        return properties;
    }
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (const TextName *text = textName(*rule, name)) {
            properties.append({ owner->id, owner->className, propertyName(*text, element), name.toString(),
                attribute.value().toString() });
        }
    }
    return properties;
}
