#pragma once

// Base of the look-up tables a model keeps per coordinator (made by the model's index
// factory, owned by the coordinator) so that fetch templates answer without scanning.
class StoreIndex
{
public:
    virtual ~StoreIndex() = default;
};
