#pragma once

#include <QObject>

#include <functional>

// Work that goes on after start() has returned: a subclass's execute() begins it and
// ends it with finish(). Observers see every change of "isExecuting" and "isFinished"
// announced before and after it, the executing change always first.
class Operation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isExecuting READ isExecuting)
    Q_PROPERTY(bool isFinished READ isFinished)
public:
    using QObject::QObject;

    bool isAsynchronous() const { return true; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }

    // Runs once, right after the operation has finished.
    void setCompletionBlock(std::function<void()> completion) { m_completion = std::move(completion); }

    virtual void start();

signals:
    void valueWillChange(const QString &key);
    void valueDidChange(const QString &key);

protected:
    // The work; every subclass provides it and calls finish() when it is over.
    virtual void execute();
    void finish();

private:
    void setFlag(bool &flag, bool value, const QString &key);

    bool m_executing = false;
    bool m_finished = false;
    std::function<void()> m_completion;
};
