#pragma once

#include <QString>
#include <QStringList>

// Reads Apple's ibtool argument shapes (options with their values in any order around
// one input file) and decides which operation a run performs.
class IBToolCommandLine
{
public:
    enum class Operation { Version, GenerateStrings, MergeStrings, LocalizeIncremental };

    // The arguments without the program name. False, with errorString(), for unknown
    // options, missing values, clashing or incomplete operations and a wrong number of
    // input files.
    bool parse(const QStringList &arguments);

    Operation operation() const { return m_operation; }
    const QString &inputPath() const { return m_inputPath; }
    const QString &generateStringsPath() const { return m_generateStringsPath; }
    const QString &stringsPath() const { return m_stringsPath; }
    const QString &writePath() const { return m_writePath; }
    const QString &previousPath() const { return m_previousPath; }
    const QString &incrementalPath() const { return m_incrementalPath; }
    const QString &errorString() const { return m_errorString; }

private:
    bool fail(const QString &message);

    Operation m_operation = Operation::Version;
    QString m_inputPath;
    QString m_generateStringsPath;
    QString m_stringsPath;
    QString m_writePath;
    QString m_previousPath;
    QString m_incrementalPath;
    QString m_errorString;
};
