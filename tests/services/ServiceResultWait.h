#pragma once

#include "services/ServiceResult.h"

#include <QTest>

#include <optional>

// Waits up to ten seconds for a service call's completion; a call that never completes
// gives a failure no client makes (code 999).
template<class T> ServiceResult<T> waitFor(std::optional<ServiceResult<T>> &result)
{
    // A timeout shows in the result itself.
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, 10000);
    return result.value_or(ServiceResult<T>::failure(Error(QStringLiteral("test"), 999)));
}
