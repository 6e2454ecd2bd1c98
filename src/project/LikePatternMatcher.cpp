/*
 * Compiles LIKE patterns into one anchored regular expression and tests whole strings against it.
 * Each `*` becomes `.*`, each `?` becomes `.`, and every run of other characters is escaped so it
 * matches literally.
 */
#include "project/LikePatternMatcher.h"

namespace {
QString regularExpressionFor(const QString &pattern)
{
    QString expression;
    qsizetype literalStart = 0;
    // Escapes the literal run from literalStart up to end and moves literalStart past the wildcard
    // at end. Example: "a*.txt" yields "a", then ".*", then the escaped ".txt", so the run is
    // matched literally and not as any character.
    const auto flushLiteral = [&](qsizetype end) {
        expression += QRegularExpression::escape(pattern.mid(literalStart, end - literalStart));
        literalStart = end + 1;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'*') {
            flushLiteral(i);
            expression += QLatin1String(".*");
        } else if (pattern.at(i) == u'?') {
            flushLiteral(i);
            expression += u'.';
        }
    }
    flushLiteral(pattern.size());
    return expression;
}
} // namespace

LikePatternMatcher::LikePatternMatcher(const QStringList &patterns)
{
    // With no patterns the expression stays unset, so matches is false for every string.
    if (patterns.isEmpty())
        return;
    QStringList alternatives;
    alternatives.reserve(patterns.size());
    for (const QString &pattern : patterns)
        alternatives.append(regularExpressionFor(pattern));
    // One anchored alternation: a path is tested once, however many patterns there are.
    m_expression.emplace(
        QStringLiteral("\\A(?:%1)\\z").arg(alternatives.join(u'|')), QRegularExpression::DotMatchesEverythingOption);
    m_expression->optimize();
}

bool LikePatternMatcher::matches(const QString &text) const
{
    return m_expression && m_expression->match(text).hasMatch();
}
