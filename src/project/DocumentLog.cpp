/*
 * Builds one new-token info entry per token and hands them all to addLoggingObjects in one call.
 */
#include "project/DocumentLog.h"

void DocumentLog::logNewTokenInfos(const QList<Token *> &tokens)
{
    QList<LoggingObject> entries;
    entries.reserve(tokens.size());
    for (Token *token : tokens)
        entries.append(LoggingObject::loggingObjectWithNewTokenInfo(token));
    addLoggingObjects(entries);
}
