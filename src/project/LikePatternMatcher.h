#pragma once

#include <QRegularExpression>
#include <QStringList>

#include <optional>

// Matches whole strings against a list of LIKE patterns (`*` any run, `?` one
// character, everything else literal and case-sensitive), compiled once.
class LikePatternMatcher
{
public:
    explicit LikePatternMatcher(const QStringList &patterns = {});

    bool matches(const QString &text) const;

private:
    std::optional<QRegularExpression> m_expression;
};
