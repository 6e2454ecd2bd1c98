/*
 * Drives the flags of an asynchronous operation. start() marks it executing and calls the
 * subclass's execute(). finish() clears executing, sets finished and then runs the completion
 * block.
 */
#include "services/Operation.h"

void Operation::start()
{
    setFlag(m_executing, true, QStringLiteral("isExecuting"));
    execute();
}

void Operation::execute()
{
    qFatal("You must override this");
}

void Operation::finish()
{
    setFlag(m_executing, false, QStringLiteral("isExecuting"));
    setFlag(m_finished, true, QStringLiteral("isFinished"));
    // The exchange empties the block before calling it, so it runs at most once.
    if (m_completion)
        std::exchange(m_completion, nullptr)();
}

void Operation::setFlag(bool &flag, bool value, const QString &key)
{
    emit valueWillChange(key);
    flag = value;
    emit valueDidChange(key);
}
