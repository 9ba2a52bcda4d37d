#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>

// Where login secrets live instead of the settings files, which never hold one in clear.
// The program starts with a store that keeps secrets for the running session only; the
// start-up sequence installs the system keychain store. Tests install their own store, so no
// test ever touches a real keychain.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // True when the secret will survive the end of the program.
    virtual bool Store(const QString &key, const QString &secret) = 0;
    // The stored secret, or nothing when none is stored under key.
    virtual std::optional<QString> Retrieve(const QString &key) = 0;
    // True when a secret stored now would still be there after a restart.
    virtual bool KeepsAcrossRestarts() = 0;
};

// Keeps secrets in memory until the program ends.
class SessionSecretStore : public SecretStore
{
public:
    bool Store(const QString &key, const QString &secret) override;
    std::optional<QString> Retrieve(const QString &key) override;
    bool KeepsAcrossRestarts() override { return false; }

private:
    std::map<QString, QString> secrets;
};

// The system keychain through QtKeychain; when no keychain answers (none installed, none
// running, or the program built without QtKeychain) a secret is kept for the session only.
class KeychainSecretStore : public SecretStore
{
public:
    bool Store(const QString &key, const QString &secret) override;
    std::optional<QString> Retrieve(const QString &key) override;
    // Asks the keychain once (a read that either finds the entry, finds none, or finds no
    // keychain) and answers from then on what it and every later store found.
    bool KeepsAcrossRestarts() override;

private:
    SessionSecretStore session;
    std::optional<bool> keychainAnswers; // unknown until the keychain was asked
};

// Replaces the store; null restores the session-only store.
void SetSecretStore(std::shared_ptr<SecretStore> store);
SecretStore &Secrets();

// Says once per run (per store installed), when the user has typed a planning-server password, or
// a save of the preference file hands one over, that the secret store cannot keep across
// restarts, that it is kept until the program quits only. True when it said so now.
bool NoteSessionOnlyPassword();

// Key of the planning-server password, stored in place of its slot in the preference file.
inline const QString kPinnaclePasswordSecret = QStringLiteral("pinnaclePassword");
