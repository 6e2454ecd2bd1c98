#pragma once

#include <QObject>

class Operation;

// Starts the operations added to it, one event-loop turn later, and disposes of each
// once it has finished. Operations here do their waiting asynchronously, so they all
// run on the queue's thread.
class OperationQueue : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes ownership.
    void addOperation(Operation *operation);
};
