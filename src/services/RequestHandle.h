#pragma once

#include <QPointer>

#include <memory>

class HttpRequestTask;

// Lets whoever started a service request cancel it, also while it is still being
// prepared; its completion then gets the error HttpRequestTask::ErrorCode::Cancelled.
class RequestHandle
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The request once it is sent; cancelled at once when the handle already is.
    void setTask(HttpRequestTask *task);

private:
    QPointer<HttpRequestTask> m_task;
    bool m_cancelled = false;
};

using RequestHandlePointer = std::shared_ptr<RequestHandle>;
