#pragma once

#include "platform/Error.h"

#include <functional>
#include <optional>

// What a service call completes with: its payload, or the error that stopped it.
template<class T> struct ServiceResult
{
    std::optional<T> value;
    Error error;

    static ServiceResult success(T payload) { return { std::move(payload), {} }; }
    static ServiceResult failure(Error error) { return { std::nullopt, std::move(error) }; }
    bool isSuccess() const { return value.has_value(); }
};

template<class T> using ServiceCompletion = std::function<void(const ServiceResult<T> &result)>;
