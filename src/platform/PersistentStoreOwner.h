#pragma once

// Base of whatever owns a coordinator (the document), so that layers below the owner
// can reach it from any object of the graph without knowing its type.
class PersistentStoreOwner
{
public:
    virtual ~PersistentStoreOwner() = default;
};
