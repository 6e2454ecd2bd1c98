/*
 * Stores a named group of keys tied to one file and keeps the file's list and name index of groups
 * in step with it. setName and setFile go through the change mechanism, which calls exchangeValue
 * to swap the stored value. attach and detach hook the group into its file or unhook it, and only
 * while the object is attached.
 */
#include "model/Context.h"

#include "model/File.h"
#include "model/ProjectModel.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

const QString Context::EntityName = QStringLiteral("Context");

Context *Context::addContextWithName(const QString &name, File *file, ManagedObjectContext *context)
{
    return context->insertNewObject<Context>([&](Context *groupContext) {
        groupContext->setName(name);
        groupContext->setFile(file);
    });
}

Context *Context::findContextWithName(const QString &name, File *file, ManagedObjectContext *context)
{
    const QList<Context *> contexts = fetch<Context>(context, ProjectModel::FindContextWithNameAndFile,
        { { QStringLiteral("NAME"), name }, { QStringLiteral("FILE"), QVariant::fromValue(file) } }, 1);
    return contexts.isEmpty() ? nullptr : contexts.last();
}

void Context::setName(const QString &name)
{
    changeText(int(Property::Name), m_name, name);
}

void Context::setFile(File *file)
{
    changeObject(int(Property::File), m_file, file);
}

void Context::exchangeValue(int property, StoreValue &value)
{
    const bool attached = isAttached();
    switch (Property(property)) {
    case Property::Name:
        // The file's name index is keyed by name, so the entry under the old name goes before the
        // swap and the new one is added after.
        if (attached && m_file)
            m_file->m_contextsByName.remove(m_name, this);
        std::swap(m_name, value.text);
        if (attached && m_file)
            m_file->m_contextsByName.insert(m_name, this);
        break;
    case Property::File: {
        auto *file = static_cast<File *>(value.object);
        // Detaching from the old file and attaching to the new one moves the group between both
        // files' lists and indexes; value.object takes back the old file.
        if (attached)
            detach();
        value.object = m_file;
        m_file = file;
        if (attached)
            attach();
        break;
    }
    }
}

void Context::attach()
{
    if (!m_file)
        return;
    m_file->m_contexts.append(this);
    m_file->m_contextsByName.insert(m_name, this);
}

void Context::detach()
{
    if (!m_file)
        return;
    removeFromToMany(m_file->m_contexts, this);
    m_file->m_contextsByName.remove(m_name, this);
}

void Context::prepareForDeletion(ManagedObjectContext *)
{
    // Iterates a copy, newest first, because setContext(nullptr) takes each token out of m_tokens.
    const QList<Token *> tokens = m_tokens;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token)
        (*token)->setContext(nullptr);
}
