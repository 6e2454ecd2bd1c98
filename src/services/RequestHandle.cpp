/*
 * Records a cancellation so that a task attached later through setTask() is cancelled as soon as
 * it arrives.
 */
#include "services/RequestHandle.h"

#include "services/HttpRequestTask.h"

void RequestHandle::cancel()
{
    m_cancelled = true;
    if (m_task)
        m_task->cancel();
}

void RequestHandle::setTask(HttpRequestTask *task)
{
    m_task = task;
    if (m_cancelled && m_task)
        m_task->cancel();
}
