/*
 * Holds the process-wide secret store, which Secrets() creates lazily as a session-only store
 * until SetSecretStore replaces it. The keychain store runs each QtKeychain job synchronously in a
 * local event loop. It copies every secret into an inner session store and caches in
 * keychainAnswers whether the keychain has responded.
 */
#include "settings/SecretStore.h"

#include "platform/MessageGateway.h"

#ifdef TARSEL_HAVE_QTKEYCHAIN
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#endif

namespace {

std::shared_ptr<SecretStore> &CurrentStore()
{
    static std::shared_ptr<SecretStore> store;
    return store;
}

// Whether the session-only note has been shown for the store in use.
bool &SessionOnlyNoted()
{
    static bool noted = false;
    return noted;
}

#ifdef TARSEL_HAVE_QTKEYCHAIN
const QString kKeychainService = QStringLiteral("Tarsel");

// Runs a keychain job to its end; the job reports through the event loop.
void RunJob(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // A plain-text file is no keychain: without a real one the secret stays in the session.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}
#endif

} // namespace

bool SessionSecretStore::Store(const QString &key, const QString &secret)
{
    secrets[key] = secret;
    // Session storage never outlives the program, so the answer is false even though the secret
    // was kept.
    return false;
}

std::optional<QString> SessionSecretStore::Retrieve(const QString &key)
{
    const auto found = secrets.find(key);
    if (found == secrets.end())
        return std::nullopt;
    return found->second;
}

bool KeychainSecretStore::Store(const QString &key, const QString &secret)
{
#ifdef TARSEL_HAVE_QTKEYCHAIN
    QKeychain::WritePasswordJob job(kKeychainService);
    job.setKey(key);
    job.setTextData(secret);
    RunJob(job);
    // A failed write records that no keychain answered, so KeepsAcrossRestarts then reports false
    // without asking again; a successful write records true.
    keychainAnswers = job.error() == QKeychain::NoError;
    if (job.error() == QKeychain::NoError) {
        // The session copy lets Retrieve return this secret without a keychain read.
        session.Store(key, secret);
        return true;
    }
#endif
    // Reached on keychain failure or in a build without QtKeychain: the secret is kept for the
    // session and the answer is false.
    return session.Store(key, secret);
}

bool KeychainSecretStore::KeepsAcrossRestarts()
{
#ifdef TARSEL_HAVE_QTKEYCHAIN
    if (!keychainAnswers) {
        QKeychain::ReadPasswordJob job(kKeychainService);
        // EntryNotFound still proves that a keychain responded, so only other errors count as no
        // keychain.
        job.setKey(kPinnaclePasswordSecret);
        RunJob(job);
        keychainAnswers =
            job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }
    return *keychainAnswers;
#else
    return false;
#endif
}

std::optional<QString> KeychainSecretStore::Retrieve(const QString &key)
{
    // A secret given in this session wins: it is the newest, whether or not the keychain
    // took it.
    if (auto inSession = session.Retrieve(key))
        return inSession;
#ifdef TARSEL_HAVE_QTKEYCHAIN
    QKeychain::ReadPasswordJob job(kKeychainService);
    job.setKey(key);
    RunJob(job);
    // Other errors leave the cached answer as it was.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        keychainAnswers = true;
    if (job.error() == QKeychain::NoError)
        return job.textData();
#endif
    return std::nullopt;
}

void SetSecretStore(std::shared_ptr<SecretStore> store)
{
    CurrentStore() = std::move(store);
    // The newly installed store has not shown its note yet.
    SessionOnlyNoted() = false;
}

bool NoteSessionOnlyPassword()
{
    // The keychain check here may run a blocking probe the first time.
    if (SessionOnlyNoted() || Secrets().KeepsAcrossRestarts())
        return false;
    SessionOnlyNoted() = true;
    ShowMessage(QStringLiteral("The planning-server password is kept only until Tarsel quits."),
                QStringLiteral("No system keychain is available to keep it across restarts, and "
                               "Tarsel never writes a password into its settings files. Type it "
                               "again in the Preferences after the next start."),
                MessageIcon::Caution);
    return true;
}

SecretStore &Secrets()
{
    // Null, at start or after SetSecretStore(nullptr), becomes a fresh, empty session store.
    if (!CurrentStore())
        CurrentStore() = std::make_shared<SessionSecretStore>();
    return *CurrentStore();
}
