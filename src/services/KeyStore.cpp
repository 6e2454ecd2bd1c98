/*
 * Chooses the store behind defaultStore(): a registered replacement if there is one, otherwise a
 * single system keychain created on first use.
 */
#include "services/KeyStore.h"

#include "services/SystemKeyStore.h"

const QString KeyStore::ErrorDomain = QStringLiteral("KeyStore");

namespace {
KeyStore *replacement = nullptr;
}

KeyStore &KeyStore::defaultStore()
{
    if (replacement)
        return *replacement;
    // A function-local static: it is built once, on the first call that finds no replacement, and
    // then kept for the rest of the process.
    static SystemKeyStore systemStore(QStringLiteral("DerevireduvuZureva"));
    return systemStore;
}

void KeyStore::setDefaultStore(KeyStore *store)
{
    // Only the pointer is kept, so the caller must keep the store alive while it is registered.
    replacement = store;
}
