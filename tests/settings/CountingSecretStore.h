#pragma once

#include "settings/SecretStore.h"

// A session-only secret store that counts how often it is asked and given a secret, for the
// checks that the keychain is asked only when a secret is needed.
class CountingSecretStore : public SessionSecretStore
{
public:
    bool Store(const QString &key, const QString &secret) override
    {
        ++stores;
        return SessionSecretStore::Store(key, secret);
    }
    std::optional<QString> Retrieve(const QString &key) override
    {
        ++retrieves;
        return SessionSecretStore::Retrieve(key);
    }

    int stores = 0;
    int retrieves = 0;
};
