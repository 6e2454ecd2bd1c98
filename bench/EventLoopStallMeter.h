#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest time the event loop went without an iteration while the meter ran: a
// zero-interval timer fires on every iteration, and the gaps between its shots are
// the stalls the user feels.
class EventLoopStallMeter : public QObject
{
    Q_OBJECT

public:
    explicit EventLoopStallMeter(QObject *parent = nullptr);

    void start();
    // The longest gap so far, including the one up to now.
    double stop();

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceLastTick;
    double m_longestMilliseconds = 0;
};
