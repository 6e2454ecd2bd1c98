/*
 * Keeps the project folder path as the single text property, number 0, exchanged with the store by
 * swapping.
 */
#include "model/Project.h"

const QString Project::EntityName = QStringLiteral("Project");

void Project::setProjectDirectory(const QString &projectDirectory)
{
    changeText(0, m_projectDirectory, projectDirectory);
}

void Project::exchangeValue(int, StoreValue &value)
{
    std::swap(m_projectDirectory, value.text);
}
