/*
 * Measures the longest stall of the Qt event loop. A zero-interval timer calls tick() on each loop
 * iteration, and tick() keeps the largest time since the previous tick. start() must come before
 * stop(), since start() resets both the maximum and the elapsed timer.
 */
#include "EventLoopStallMeter.h"

#include <algorithm>

EventLoopStallMeter::EventLoopStallMeter(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopStallMeter::tick);
}

void EventLoopStallMeter::start()
{
    m_longestMilliseconds = 0;
    m_sinceLastTick.start();
    m_timer.start();
}

double EventLoopStallMeter::stop()
{
    // The final tick counts the gap from the last shot up to now. Ticks at 0, 2 and 50 ms give 48
    // ms.
    tick();
    m_timer.stop();
    return m_longestMilliseconds;
}

void EventLoopStallMeter::tick()
{
    m_longestMilliseconds = std::max(m_longestMilliseconds, m_sinceLastTick.nsecsElapsed() / 1e6);
    m_sinceLastTick.restart();
}
