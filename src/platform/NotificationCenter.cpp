/*
 * Keeps a flat list of shared observations. post matches each one's name and sender, copies the
 * matches into a snapshot, then calls them, so handlers can add or remove observers during
 * delivery.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <utility>

NotificationCenter &NotificationCenter::defaultCenter()
{
    // One process-wide center, built on first use.
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void *observer, const QString &name, const void *sender, Handler handler)
{
    m_observations.push_back(std::make_shared<Observation>(Observation { observer, name, sender, std::move(handler) }));
}

void NotificationCenter::removeObserver(const void *observer)
{
    removeIf([observer](const Observation &observation) { return observation.observer == observer; });
}

void NotificationCenter::removeObserver(const void *observer, const QString &name, const void *sender)
{
    removeIf([&](const Observation &observation) {
        // An empty name or a null sender in the call widens the removal to any name or any sender.
        return observation.observer == observer && (name.isEmpty() || observation.name == name)
            && (!sender || observation.sender == sender);
    });
}

template<class Predicate> void NotificationCenter::removeIf(Predicate matches)
{
    std::erase_if(m_observations, [&](const std::shared_ptr<Observation> &observation) {
        if (!matches(*observation))
            return false;
        // The flag tells a post that already holds this observation in its snapshot to skip it.
        observation->removed = true;
        return true;
    });
}

void NotificationCenter::post(const Notification &notification)
{
    const void *sender = notification.sender();
    // Matches are collected first, so an observer added by a handler is not in this delivery and
    // removals cannot disturb the loop.
    std::vector<std::shared_ptr<Observation>> receivers;
    for (const auto &observation : m_observations) {
        if ((observation->name.isEmpty() || observation->name == notification.name())
            && (!observation->sender || observation->sender == sender))
            receivers.push_back(observation);
    }
    for (const auto &observation : receivers) {
        // Checked before each call, because an earlier handler in the same post may have removed
        // this one.
        if (!observation->removed)
            observation->handler(notification);
    }
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    post(Notification(name, object, userInfo));
}
