#pragma once

#include <QString>

class ManagedObject;

// One property value as the change journal keeps it: a text, a number (also
// booleans and to-many membership) or an object; each property uses one of them.
struct StoreValue
{
    QString text;
    qint64 number = 0;
    ManagedObject *object = nullptr;
};
