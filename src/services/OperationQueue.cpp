/*
 * Takes ownership of each added operation, starts it on the next event-loop turn and deletes it
 * later, once it announces that it has finished.
 */
#include "services/OperationQueue.h"

#include "services/Operation.h"

#include <QTimer>

void OperationQueue::addOperation(Operation *operation)
{
    operation->setParent(this);
    connect(operation, &Operation::valueDidChange, this, [operation](const QString &key) {
        if (key == QLatin1String("isFinished") && operation->isFinished())
            operation->deleteLater();
    });
    QTimer::singleShot(0, operation, &Operation::start);
}
