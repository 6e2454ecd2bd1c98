#pragma once

#include "platform/Notification.h"

#include <functional>
#include <memory>
#include <vector>

// Delivers named notifications synchronously to the observers registered for them;
// used from the main thread only.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Calls handler for every notification with that name (empty: any name) whose
    // object is sender (null: any object). Observations are keyed by observer, which
    // is only an identity and is never dereferenced.
    void addObserver(const void *observer, const QString &name, const void *sender, Handler handler);
    // Removes every observation of observer.
    void removeObserver(const void *observer);
    // Removes the observations of observer for that name and sender (empty/null: any).
    void removeObserver(const void *observer, const QString &name, const void *sender = nullptr);

    // Observers added while posting miss this notification; observers removed while
    // posting, even by another observer, are not called any more.
    void post(const Notification &notification);
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    template<class T> void post(const QString &name, T *object, const QVariantMap &userInfo = {})
    {
        post(Notification(name, QVariant::fromValue(object), userInfo));
    }

private:
    struct Observation
    {
        const void *observer;
        QString name;
        const void *sender;
        Handler handler;
        bool removed = false;
    };

    template<class Predicate> void removeIf(Predicate matches);

    // Shared so that a post in progress keeps the observations it is about to call.
    std::vector<std::shared_ptr<Observation>> m_observations;
};
