/*
 * Signs a user in with Google through the system browser, using an authorization code with a proof
 * key, a state and a nonce. The answer comes back to a loopback redirect listener, the code is
 * exchanged at the token endpoint, and the ID token is checked before the refresh token is kept in
 * the configured or default store. m_mutex guards the configuration, the session, the pending
 * listener and the generation counter. m_sessionChangeMutex is always taken before m_mutex and
 * serializes changes that also write the token store. m_refreshMutex serializes restore and
 * refresh, which snapshot the generation before network calls and store their result only if it is
 * unchanged.
 */
#include "GoogleSignInClient.h"

#include "IDTokenClaims.h"
#include "KeychainRefreshTokenStore.h"
#include "LoginLog.h"
#include "LoopbackRedirectListener.h"
#include "ProofKey.h"
#include "TokenEndpoint.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

namespace tollis::login {

namespace {

using Code = GoogleSignInClientError::Code;

GoogleSignInClientError clientError(Code code, const QString &description)
{
    return GoogleSignInClientError{code, description};
}

// Three cases: with no QGuiApplication it launches xdg-open detached; on the GUI thread it calls
// QDesktopServices directly; from any other thread, such as the sign-in worker, it blocks on a
// queued call into the GUI thread. The thread check matters because a blocking queued call made
// from the GUI thread itself would deadlock.
bool openInSystemBrowser(const QUrl &url)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    if (QThread::currentThread() == app->thread())
        return QDesktopServices::openUrl(url);
    bool opened = false;
    QMetaObject::invokeMethod(
        app, [&opened, url] { opened = QDesktopServices::openUrl(url); }, Qt::BlockingQueuedConnection);
    return opened;
}

std::shared_ptr<RefreshTokenStore> tokenStoreOf(const GoogleSignInConfiguration &configuration)
{
    return configuration.tokenStore ? configuration.tokenStore : defaultRefreshTokenStore();
}

// A configured clock replaces the current UTC time, so expiry checks can run against a fixed
// moment.
QDateTime nowOf(const GoogleSignInConfiguration &configuration)
{
    return configuration.clock ? configuration.clock() : QDateTime::currentDateTimeUtc();
}

// Gives only the first problem: a client ID that is empty after trimming is reported before any
// endpoint that isAllowedEndpoint rejects.
std::optional<GoogleSignInClientError> configurationProblem(const GoogleSignInConfiguration &configuration)
{
    if (configuration.clientID.trimmed().isEmpty())
        return clientError(Code::notConfigured, QStringLiteral("Google sign-in is not configured"));
    if (!isAllowedEndpoint(configuration.authorizationEndpoint) || !isAllowedEndpoint(configuration.tokenEndpoint))
        return clientError(Code::notConfigured,
                           QStringLiteral("The Google sign-in addresses must use https"));
    return std::nullopt;
}

QList<QPair<QString, QString>> withClientCredentials(QList<QPair<QString, QString>> form,
                                                     const GoogleSignInConfiguration &configuration)
{
    form.append({QStringLiteral("client_id"), configuration.clientID});
    // client_secret is sent only when configured; otherwise the form carries just client_id.
    if (!configuration.clientSecret.isEmpty())
        form.append({QStringLiteral("client_secret"), configuration.clientSecret});
    return form;
}

// Posts to the token endpoint and reads its answer. An `invalid_grant` while
// refreshing means the kept sign-in is over.
GoogleSignInResult<TokenReply> requestTokens(const GoogleSignInConfiguration &configuration,
                                             const QList<QPair<QString, QString>> &form, bool refreshing)
{
    const auto exchange = TokenEndpointExchange::post(configuration.tokenEndpoint, withClientCredentials(form, configuration));
    // answered is false when no HTTP answer arrived at all; then the transport error text is shown
    // and the body is not read.
    if (!exchange.answered)
        return clientError(Code::tokenRequestFailed,
                           QStringLiteral("Could not reach the sign-in service: %1").arg(exchange.transportError));
    const auto reply = TokenReply::parse(exchange.body);
    // A 2xx answer whose body TokenReply cannot parse is still a failure. For any other status,
    // invalid_grant counts as an expired sign-in only while refreshing. Otherwise the text holds
    // the status and, when the reply names an error, its description or, failing that, the error
    // code: status 400 with error "invalid_request" and no description gives "...refused the
    // request (status 400): invalid_request".
    if (exchange.status >= 200 && exchange.status < 300) {
        if (!reply)
            return clientError(Code::tokenRequestFailed, QStringLiteral("The sign-in service sent an unreadable answer"));
        return *reply;
    }
    if (refreshing && reply && reply->error == QLatin1String("invalid_grant"))
        return clientError(Code::signInExpired, QStringLiteral("The Google sign-in has expired. Please sign in again."));
    QString text = QStringLiteral("The sign-in service refused the request (status %1)").arg(exchange.status);
    if (reply && reply->error)
        text += QStringLiteral(": ") + reply->errorDescription.value_or(*reply->error);
    return clientError(Code::tokenRequestFailed, text);
}

// The subject is set only when non-empty. A profile exists only if at least one of name, email,
// given or family name is present. Without a name claim, the full name is given and family joined
// by a space and trimmed: given "Ana" with no family name gives "Ana". With only an email claim
// the full name is empty.
GoogleSignInUser userFrom(const IDTokenClaims &claims, const QString &idToken)
{
    GoogleSignInUser user;
    if (!claims.subject.isEmpty())
        user.subject = claims.subject;
    if (claims.name || claims.email || claims.givenName || claims.familyName) {
        GoogleSignInProfile profile;
        profile.given = claims.givenName;
        profile.family = claims.familyName;
        profile.fullName = claims.name.value_or(
            QStringList{claims.givenName.value_or(QString()), claims.familyName.value_or(QString())}.join(QLatin1Char(' ')).trimmed());
        profile.emailAddress = claims.email.value_or(QString());
        user.profile = profile;
    }
    user.idToken = idToken;
    user.idTokenExpiry = claims.expiry;
    return user;
}

// The user an ID token of a token answer names, checked for this client.
GoogleSignInResult<GoogleSignInUser> userFromReply(const TokenReply &reply, const GoogleSignInConfiguration &configuration,
                                                   const std::optional<QString> &nonce)
{
    if (!reply.idToken || reply.idToken->isEmpty())
        return clientError(Code::missingIDToken, QStringLiteral("The sign-in service returned no ID token"));
    const auto claims = IDTokenClaims::parse(*reply.idToken);
    if (!claims)
        return clientError(Code::invalidIDToken, QStringLiteral("The sign-in service returned an unreadable ID token"));
    // The nonce is checked only when one is passed; signInAndWait passes its own, refreshWith
    // passes none.
    if (const auto problem = claims->problemFor(configuration.clientID, configuration.acceptedIssuers, nonce))
        return clientError(Code::invalidIDToken, *problem);
    return userFrom(*claims, *reply.idToken);
}

void keepRefreshToken(const GoogleSignInConfiguration &configuration, const std::optional<QString> &refreshToken)
{
    const auto store = tokenStoreOf(configuration);
    // A non-empty refresh token is saved; an absent or empty one removes any older kept token, so
    // a sign-in whose answer has none leaves nothing to restore. A store failure is only logged
    // and never fails the sign-in.
    const bool kept = refreshToken && !refreshToken->isEmpty() ? store->save(configuration.clientID, *refreshToken)
                                                                : store->remove(configuration.clientID);
    if (!kept)
        qCWarning(tollisLogin) << "The Google sign-in could not be kept in the keychain; it will not be restored after a restart";
}

} // namespace

GoogleSignInClient::GoogleSignInClient() = default;

// Stopping and joining the worker here keeps a running sign-in from touching this object after it
// is destroyed; the stop ends the listener's wait as cancelled.
GoogleSignInClient::~GoogleSignInClient()
{
    std::lock_guard lock(m_signInThreadMutex);
    if (m_signInThread.joinable()) {
        m_signInThread.request_stop();
        m_signInThread.join();
    }
}

GoogleSignInClient &GoogleSignInClient::shared()
{
    static GoogleSignInClient client;
    return client;
}

void GoogleSignInClient::setConfiguration(GoogleSignInConfiguration configuration)
{
    std::lock_guard lock(m_mutex);
    m_configuration = std::move(configuration);
}

GoogleSignInConfiguration GoogleSignInClient::configuration() const
{
    std::lock_guard lock(m_mutex);
    return m_configuration;
}

// Only one attempt runs at a time. Starting a new one stops the earlier attempt and waits for it,
// so its completion runs with a cancelled error before the new thread starts. The completion is
// called on the worker thread, not on the caller's.
void GoogleSignInClient::signIn(SignInCompletion completion)
{
    std::lock_guard lock(m_signInThreadMutex);
    if (m_signInThread.joinable()) {
        m_signInThread.request_stop();
        m_signInThread.join();
    }
    m_signInThread = std::jthread([this, completion = std::move(completion)](std::stop_token stop) {
        auto result = signInAndWait(stop);
        if (result.ok())
            completion(std::move(result).value(), std::nullopt);
        else
            completion(std::nullopt, result.error());
    });
}

GoogleSignInResult<GoogleSignInUser> GoogleSignInClient::signInAndWait(std::stop_token stop)
{
    // A copy of the configuration, so a setConfiguration during the attempt does not change it
    // halfway.
    const GoogleSignInConfiguration configuration = this->configuration();
    if (const auto problem = configurationProblem(configuration))
        return *problem;

    // The proof key, state and nonce are fresh for each attempt, so an answer to an earlier
    // attempt can never match this one.
    const ProofKey proofKey = ProofKey::make();
    const QString state = randomURLSafeText(16);
    const QString nonce = randomURLSafeText(16);

    // Only the redirect carrying this state ends the wait.
    auto listener = std::make_shared<LoopbackRedirectListener>(state);
    if (!listener->start())
        return clientError(Code::browserUnavailable, QStringLiteral("Could not receive the sign-in answer on this computer"));
    const QUrl redirectURI = listener->redirectURI();

    QUrl authorization = configuration.authorizationEndpoint;
    // Any query the configured endpoint already has is kept, and each parameter is appended after
    // it, percent-encoded by name and value.
    QByteArray query = authorization.query(QUrl::FullyEncoded).toLatin1();
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("client_id"), configuration.clientID},
        {QStringLiteral("redirect_uri"), redirectURI.toString()},
        {QStringLiteral("scope"), configuration.scopes.join(QLatin1Char(' '))},
        {QStringLiteral("state"), state},
        {QStringLiteral("nonce"), nonce},
        {QStringLiteral("code_challenge"), proofKey.challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
    };
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    authorization.setQuery(QString::fromLatin1(query), QUrl::StrictMode);

    {
        // Publishing the listener lets handle() deliver redirect URLs to it. The guard clears it
        // on every return path, but only if it is still this attempt's listener, since a newer
        // attempt may already have replaced it.
        std::lock_guard lock(m_mutex);
        m_pendingRedirect = listener;
    }
    const auto clearPending = qScopeGuard([this, &listener] {
        std::lock_guard lock(m_mutex);
        if (m_pendingRedirect == listener)
            m_pendingRedirect.reset();
    });

    qCInfo(tollisLogin) << "Opening the browser for Google sign-in";
    // A configured openBrowser replaces the system browser.
    const auto &open = configuration.openBrowser ? configuration.openBrowser : openInSystemBrowser;
    if (!open(authorization))
        return clientError(Code::browserUnavailable, QStringLiteral("Could not open the web browser for the sign-in"));

    // The wait ends with an answer, the configured timeout, or a stop request. An empty result is
    // reported as cancelled only when a stop was asked for, otherwise as timed out.
    const auto redirect = listener->wait(configuration.signInTimeout, stop);
    if (!redirect) {
        if (stop.stop_requested())
            return clientError(Code::cancelled, QStringLiteral("The sign-in was cancelled"));
        return clientError(Code::timedOut, QStringLiteral("The sign-in took too long and was stopped"));
    }
    const auto param = [&redirect](const char *name) -> std::optional<QString> {
        const auto it = redirect->find(QString::fromLatin1(name));
        return it == redirect->end() ? std::nullopt : std::optional<QString>(it->second);
    };
    // The listener took only an answer carrying our state; checked again here,
    // since an answer without it may be forged, whatever else it says.
    if (param("state") != state)
        return clientError(Code::stateMismatch,
                           QStringLiteral("The sign-in answer does not belong to this sign-in and was ignored"));
    // An error parameter is checked before the code, so an answer carrying both is treated as a
    // refusal.
    if (const auto error = param("error")) {
        if (*error == QLatin1String("access_denied"))
            return clientError(Code::authorizationDenied, QStringLiteral("The sign-in was declined in the browser"));
        return clientError(Code::authorizationDenied, QStringLiteral("The sign-in service reported an error: %1")
                                                          .arg(param("error_description").value_or(*error)));
    }
    const auto code = param("code");
    if (!code || code->isEmpty())
        return clientError(Code::missingAuthorizationCode, QStringLiteral("The sign-in answer carries no authorization code"));

    // The exchange repeats the exact redirect URI and sends the verifier whose challenge went to
    // the browser; false marks it as not a refresh, so invalid_grant is not read as an expired
    // sign-in.
    const auto reply = requestTokens(configuration,
                                     {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                      {QStringLiteral("code"), *code},
                                      {QStringLiteral("redirect_uri"), redirectURI.toString()},
                                      {QStringLiteral("code_verifier"), proofKey.verifier}},
                                     false);
    if (!reply.ok())
        return reply.error();
    auto user = userFromReply(reply.value(), configuration, nonce);
    if (!user.ok())
        return user.error();

    {
        // The store write happens under m_sessionChangeMutex but outside m_mutex. Raising the
        // generation makes any refresh or restore that is in progress discard its result. When the
        // answer has no refresh token, the session holds an empty one, which makes
        // refreshTokensIfNeeded report the sign-in as expired once the ID token is near expiry.
        std::lock_guard changing(m_sessionChangeMutex);
        keepRefreshToken(configuration, reply.value().refreshToken);
        std::lock_guard lock(m_mutex);
        m_session = Session{user.value(), reply.value().refreshToken.value_or(QString()), configuration.clientID};
        ++m_generation;
    }
    qCInfo(tollisLogin) << "Signed in with Google";
    return user;
}

// The pointer is copied under the lock and delivered outside it. The result is false when no
// sign-in is waiting or the listener turns the URL down.
bool GoogleSignInClient::handle(const QUrl &url)
{
    std::shared_ptr<LoopbackRedirectListener> pending;
    {
        std::lock_guard lock(m_mutex);
        pending = m_pendingRedirect;
    }
    return pending && pending->deliver(url);
}

// The session is cleared even if removing the kept token fails; the return value reports only that
// removal. With no client ID configured there is nothing to remove, and that counts as success.
bool GoogleSignInClient::signOut()
{
    std::lock_guard changing(m_sessionChangeMutex);
    GoogleSignInConfiguration configuration;
    {
        std::lock_guard lock(m_mutex);
        m_session.reset();
        ++m_generation;
        configuration = m_configuration;
    }
    const bool forgotten = configuration.clientID.isEmpty() || tokenStoreOf(configuration)->remove(configuration.clientID);
    if (!forgotten)
        qCWarning(tollisLogin) << "The kept Google sign-in could not be removed from the keychain";
    qCInfo(tollisLogin) << "Signed out of Google";
    return forgotten;
}

// The generation check makes this a no-op if a sign-in, sign-out or refresh has changed the
// session since the caller's snapshot. Then neither the new session nor its kept token is wiped by
// the failure of an older one.
void GoogleSignInClient::forgetSession(quint64 generation, const GoogleSignInConfiguration &configuration)
{
    std::lock_guard changing(m_sessionChangeMutex);
    {
        std::lock_guard lock(m_mutex);
        if (m_generation != generation)
            return;
        m_session.reset();
        ++m_generation;
    }
    tokenStoreOf(configuration)->remove(configuration.clientID);
}

GoogleSignInResult<GoogleSignInUser> GoogleSignInClient::restorePreviousSignIn()
{
    std::lock_guard refreshing(m_refreshMutex);
    GoogleSignInConfiguration configuration;
    quint64 generation = 0;
    {
        std::lock_guard lock(m_mutex);
        configuration = m_configuration;
        generation = m_generation;
    }
    if (const auto problem = configurationProblem(configuration))
        return *problem;
    // kept.ok false is a read failure of the store, while an absent or empty token simply means
    // nobody was signed in.
    const auto kept = tokenStoreOf(configuration)->load(configuration.clientID);
    if (!kept.ok)
        return clientError(Code::tokenRequestFailed,
                           QStringLiteral("The kept Google sign-in could not be read: %1").arg(kept.error));
    if (!kept.token || kept.token->isEmpty())
        return GoogleSignInRepositoryError::notSignedIn;

    // No previous user is passed, so a restore has no account to compare against and accepts
    // whichever subject the token names.
    auto refreshed = refreshWith(configuration, *kept.token, std::nullopt);
    if (!refreshed.ok()) {
        const auto *own = std::get_if<GoogleSignInClientError>(&refreshed.error());
        if (own && own->code == Code::signInExpired) {
            qCInfo(tollisLogin) << "The kept Google sign-in is no longer accepted and was forgotten";
            forgetSession(generation, configuration);
        }
        return refreshed.error();
    }
    {
        std::lock_guard changing(m_sessionChangeMutex);
        {
            std::lock_guard lock(m_mutex);
            if (m_generation != generation) // signed in or out meanwhile: that wins
                return m_session ? GoogleSignInResult<GoogleSignInUser>(m_session->user)
                                 : GoogleSignInResult<GoogleSignInUser>(GoogleSignInRepositoryError::notSignedIn);
        }
        // Only a rotated refresh token is written back, because the store already holds the one
        // that was just used.
        if (refreshed.value().rotated)
            keepRefreshToken(configuration, refreshed.value().refreshToken);
        std::lock_guard lock(m_mutex);
        m_session = Session{refreshed.value().user, refreshed.value().refreshToken, configuration.clientID};
        ++m_generation;
    }
    qCInfo(tollisLogin) << "Restored the previous Google sign-in";
    return refreshed.value().user;
}

std::optional<GoogleSignInUser> GoogleSignInClient::currentUser() const
{
    std::lock_guard lock(m_mutex);
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

GoogleSignInResult<GoogleSignInUser> GoogleSignInClient::refreshTokensIfNeeded()
{
    std::lock_guard refreshing(m_refreshMutex);
    GoogleSignInConfiguration configuration;
    std::optional<Session> session;
    quint64 generation = 0;
    {
        std::lock_guard lock(m_mutex);
        configuration = m_configuration;
        session = m_session;
        generation = m_generation;
    }
    if (!session)
        return GoogleSignInRepositoryError::notSignedIn;
    const auto &user = session->user;
    // The ID token is reused while its expiry is valid and more than refreshMarginSeconds away:
    // with a margin of 60, an expiry 45 s ahead triggers a refresh, one 90 s ahead does not. A
    // missing token or invalid expiry always refreshes.
    if (user.idToken && user.idTokenExpiry.isValid()
        && nowOf(configuration).secsTo(user.idTokenExpiry) > refreshMarginSeconds)
        return user;
    // Without a refresh token the session cannot be renewed, and this fails without any network
    // call.
    if (session->refreshToken.isEmpty())
        return clientError(Code::signInExpired, QStringLiteral("The Google sign-in has expired. Please sign in again."));

    // The refresh goes out under the client ID that issued the session, even if the configuration
    // has since changed to another client.
    configuration.clientID = session->clientID;
    auto refreshed = refreshWith(configuration, session->refreshToken, user);
    if (!refreshed.ok()) {
        const auto *own = std::get_if<GoogleSignInClientError>(&refreshed.error());
        if (own && own->code == Code::signInExpired) {
            qCInfo(tollisLogin) << "The Google sign-in is no longer accepted; signed out";
            forgetSession(generation, configuration);
        }
        return refreshed.error();
    }
    {
        std::lock_guard changing(m_sessionChangeMutex);
        bool current = false;
        {
            std::lock_guard lock(m_mutex);
            current = m_generation == generation;
        }
        // Signed out or in again meanwhile: that wins, and a rotated token of
        // the old session is not kept.
        if (current) {
            if (refreshed.value().rotated)
                keepRefreshToken(configuration, refreshed.value().refreshToken);
            std::lock_guard lock(m_mutex);
            m_session = Session{refreshed.value().user, refreshed.value().refreshToken, session->clientID};
            ++m_generation;
        }
    }
    // The refreshed user is returned even when a newer session made it stale and it was not
    // stored.
    return refreshed.value().user;
}

// With a previous user, the refreshed token must name the same subject, and a refreshed token
// without profile claims keeps the earlier profile. rotated is true only for a non-empty refresh
// token that differs from the one sent; otherwise the sent token is returned unchanged.
GoogleSignInResult<GoogleSignInClient::Refreshed>
GoogleSignInClient::refreshWith(const GoogleSignInConfiguration &configuration, const QString &refreshToken,
                                const std::optional<GoogleSignInUser> &previous) const
{
    const auto reply = requestTokens(configuration,
                                     {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                      {QStringLiteral("refresh_token"), refreshToken}},
                                     true);
    if (!reply.ok())
        return reply.error();
    auto user = userFromReply(reply.value(), configuration, std::nullopt);
    if (!user.ok())
        return user.error();
    GoogleSignInUser refreshed = std::move(user).value();
    if (previous) {
        if (previous->subject != refreshed.subject)
            return clientError(Code::invalidIDToken, QStringLiteral("The refreshed ID token names another account"));
        if (!refreshed.profile)
            refreshed.profile = previous->profile;
    }
    // A server that rotates refresh tokens sends a new one; the old one is spent.
    // The caller keeps it, if the session it belongs to is still current.
    if (reply.value().refreshToken && !reply.value().refreshToken->isEmpty() && *reply.value().refreshToken != refreshToken)
        return Refreshed{refreshed, *reply.value().refreshToken, true};
    return Refreshed{refreshed, refreshToken, false};
}

} // namespace tollis::login
