// A second process for the sign-in tests: it restores the previous Google
// sign-in the way the application does at start-up (through the process's
// shared client and the keychain) and reports what it found, never a token.
//
//   RestoreSignInChild <client id> <authorization endpoint> <token endpoint> <issuer>
#include "GoogleAuthTokenProvider.h"
#include "GoogleSignInClient.h"
#include "GoogleSignInRepositoryImpl.h"
#include "LiveGoogleAuthSession.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

using namespace tollis::login;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: RestoreSignInChild <client id> <authorization endpoint> <token endpoint> <issuer>\n", stderr);
        return 2;
    }
    GoogleSignInConfiguration configuration;
    configuration.clientID = args.at(1);
    configuration.authorizationEndpoint = QUrl(args.at(2));
    configuration.tokenEndpoint = QUrl(args.at(3));
    configuration.acceptedIssuers = {args.at(4)};
    configuration.openBrowser = [](const QUrl &) { return false; };

    GoogleSignInRepositoryImpl repository(configuration);
    repository.restorePreviousSignIn();
    if (!LiveGoogleAuthSession().isSignedIn()) {
        std::puts("signed-out");
        return 0;
    }
    const auto user = GoogleSignInClient::shared().currentUser();
    const auto *profile = user ? user->profileRepresentable() : nullptr;
    std::printf("signed-in %s %s\n", qPrintable(user->userID().value_or(QString())),
                qPrintable(profile ? profile->name() : QString()));
    std::printf("token %s\n", GoogleAuthTokenProvider().idToken().ok() ? "yes" : "no");
    return 0;
}
