/*
 * Builds XliffContent from parser callbacks by keeping a stack of roles, one for each open
 * element. Each element's role comes from its parent's role and its local name. Only elements
 * along xliff, file, body, any groups, trans-unit and then source, target or note collect data.
 * The one unit and text buffer are reused. A text is stored into its unit field when its element
 * ends, and a unit is appended to the last file when it ends.
 */
#include "formats/XliffContentBuilder.h"

namespace {
// An empty value stays distinct from an absent attribute.
QString attributeValue(QStringView value)
{
    return value.isEmpty() ? QStringLiteral("") : value.toString();
}
} // namespace

void XliffContentBuilder::startElement(QStringView localName)
{
    // The first element is always the root whatever its name; isXliff records whether it is xliff.
    const Role role = m_roles.empty() ? Role::Root : roleOfChild(m_roles.back(), localName);
    m_roles.push_back(role);
    switch (role) {
    case Role::Root:
        m_content.isXliff = localName == u"xliff";
        break;
    case Role::File:
        m_content.files.emplace_back();
        break;
    case Role::Unit:
        m_unit = {};
        break;
    case Role::Text:
        // The pointer into m_unit stays valid because a Text role only occurs inside a Unit, and
        // the unit is moved out only after its text elements end.
        m_textField = localName == u"source" ? &m_unit.source : localName == u"target" ? &m_unit.target : &m_unit.note;
        // Resizing to zero keeps the buffer's capacity for the next text.
        m_text.resize(0);
        break;
    default:
        break;
    }
}

XliffContentBuilder::Role XliffContentBuilder::roleOfChild(Role parent, QStringView localName) const
{
    switch (parent) {
    case Role::Root:
        // Under a root that is not xliff every child is Ignored, and so is everything beneath it.
        return m_content.isXliff && localName == u"file" ? Role::File : Role::Ignored;
    case Role::File:
        return localName == u"body" ? Role::Body : Role::Ignored;
    case Role::Body:
    case Role::Group:
        return localName == u"trans-unit" ? Role::Unit : localName == u"group" ? Role::Group : Role::Ignored;
    case Role::Unit:
        return localName == u"source" || localName == u"target" || localName == u"note" ? Role::Text : Role::Ignored;
    case Role::Text:
    case Role::InsideText:
        // Markup nested inside a text adds its characters, but its element names are not kept.
        return Role::InsideText;
    case Role::Ignored:
        break;
    }
    return Role::Ignored;
}

void XliffContentBuilder::attribute(QStringView qualifiedName, QStringView value)
{
    // The top of the stack is the element whose start came just before its attributes.
    if (m_roles.back() == Role::Unit) {
        if (qualifiedName == u"id")
            m_unit.id = attributeValue(value);
        return;
    }
    if (m_roles.back() != Role::File)
        return;
    // A File role is pushed only after a FileElement is appended, so the list is non-empty here.
    XliffContent::FileElement &file = m_content.files.last();
    if (qualifiedName == u"original")
        file.original = attributeValue(value);
    else if (qualifiedName == u"source-language")
        file.sourceLanguage = attributeValue(value);
    else if (qualifiedName == u"target-language")
        file.targetLanguage = attributeValue(value);
}

void XliffContentBuilder::endElement()
{
    const Role role = m_roles.back();
    m_roles.pop_back();
    if (role == Role::Text)
        endText();
    else if (role == Role::Unit)
        m_content.files.last().units.append(std::move(m_unit));
}

void XliffContentBuilder::characters(QStringView text)
{
    // Characters outside any element, such as before the root, are dropped by the empty check.
    if (!m_roles.empty() && (m_roles.back() == Role::Text || m_roles.back() == Role::InsideText))
        m_text.append(text);
}

void XliffContentBuilder::endText()
{
    // Copied at its size, so that the buffer keeps its capacity for the next text. An
    // empty element's text is null, as QXmlStreamReader::readElementText() gives it.
    *m_textField = m_text.isEmpty() ? QString() : QString(m_text.constData(), m_text.size());
    // Cleared so that no later text can write through a stale pointer.
    m_textField = nullptr;
}
