/*
 * Tests the registration and support repositories against a loopback HTTP backend. Each case sets
 * the backend's answer, makes one repository call, then checks three things: the returned result
 * entity, the single request the backend recorded (method, still-encoded target, bearer header and
 * JSON body), and what the call printed to standard output. Registration failures must set only
 * the infrastructure message and print exactly one console line, while support calls print
 * nothing. Each case builds its own backend, so recorded requests never carry over between cases.
 */
#include "TestBackend.h"

#include "RemoteSupportRepositoryImpl.h"
#include "RemoteUserRegistrationRepositoryImpl.h"

#include <APIError.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace tollis::login;
using tollis::login::test::TestBackend;
using tollis::networking::APIError;

namespace {

// The identifier, names and flag here differ from what the tests send, and there is an unknown
// member, so a test can tell that the backend's values were taken and the extra member was
// ignored.
const std::string backendUser =
    R"({"usrId":"srv-1","usrFirstName":"Ana","usrLastName":"Ruiz","usrEmail":"ana@x.es","usrIsGoogleAccount":false,"extra":1})";

// Starts gtest's stdout capture before the call and reads it back after, returning everything the
// call printed.
std::string printed(const std::function<void()> &call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(RemoteUserRegistrationRepository, RegisterSendsTheProfileAndReturnsTheBackendsUser)
{
    TestBackend backend;
    backend.answer(201, backendUser);
    RemoteUserRegistrationRepositoryImpl repository(backend.client());

    // The sent user has a local identifier, an empty first name and e-mail, and the Google flag
    // set; neither the identifier nor the flag may appear in the request body.
    const UserEntity sent{QStringLiteral("local-id"), QString(), QStringLiteral("Ruiz"), QString(), true};
    const auto result = repository.register_(sent);
    ASSERT_TRUE(result.result);
    // The backend's identifier and flag, whatever was sent.
    EXPECT_EQ(result.dataAs<UserEntity>(),
              (UserEntity{QStringLiteral("srv-1"), QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("ana@x.es"), false}));

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/v0/users");
    // The header comes from the fixed token provider of TestBackend::client.
    EXPECT_EQ(requests[0].authorization, "Bearer test-token");
    // Exactly the three members, empty texts included.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
              (nlohmann::json{{"usrFirstName", ""}, {"usrLastName", "Ruiz"}, {"usrEmail", ""}}));
}

TEST(RemoteUserRegistrationRepository, UpdatePutsToTheUsersOwnPathSegment)
{
    struct Case
    {
        const char *name;
        QString id;
        std::string target;
    };
    // Each expected target holds the identifier percent-encoded as one path segment: '/' becomes
    // %2F, the dots of a '.' or '..' segment become %2E so no dot segment is resolved, and space,
    // '?', '=' and '#' are encoded instead of starting a query or fragment. An empty identifier
    // still leaves the trailing slash.
    const Case cases[] = {
        {"plain", QStringLiteral("abc"), "/v0/users/abc"},
        {"empty", QString(), "/v0/users/"},
        // An identifier from the backend can never name another path.
        {"slashes and dots", QStringLiteral("../support"), "/v0/users/..%2Fsupport"},
        {"a dot segment", QStringLiteral(".."), "/v0/users/%2E%2E"},
        {"the current segment", QStringLiteral("."), "/v0/users/%2E"},
        {"query and spaces", QStringLiteral("a b?c=d#e"), "/v0/users/a%20b%3Fc%3Dd%23e"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backend per case keeps the recorded request count at exactly one.
        TestBackend backend;
        backend.answer(200, backendUser);
        RemoteUserRegistrationRepositoryImpl repository(backend.client());
        const auto result = repository.update(UserEntity{c.id, QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("e"), true});
        EXPECT_TRUE(result.result);
        const auto requests = backend.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "PUT");
        EXPECT_EQ(requests[0].target, c.target);
        EXPECT_EQ(nlohmann::json::parse(requests[0].body),
                  (nlohmann::json{{"usrFirstName", "Ana"}, {"usrLastName", "Ruiz"}, {"usrEmail", "e"}}));
    }
}

TEST(RemoteUserRegistrationRepository, FailuresGiveTheTextAndOneConsoleLine)
{
    struct Case
    {
        const char *name;
        bool update;
        int status;
        std::string body;
        QString text;   // empty: only checked to be a failure
        std::string line; // empty: only its start is checked
    };
    // Statuses 500 and 503 both map to the server text with their code. The update case's line
    // names /v0/users/abc, built from the user's identifier. The last two cases answer 200 with
    // bodies that fail decoding (a missing flag, a null text), so only the failure and the start
    // of the console line are checked.
    const Case cases[] = {
        {"server error", false, 500, "", QStringLiteral("error del servidor (500)"), "Fallo el endpoint /v0/users: server(500)\n"},
        {"not found on update", true, 404, "", QStringLiteral("usuario no encontrado"), "Fallo el endpoint /v0/users/abc: notFound\n"},
        {"unauthorized", false, 401, "", QStringLiteral("no autorizado"), "Fallo el endpoint /v0/users: unauthorized\n"},
        {"unavailable", false, 503, "", QStringLiteral("error del servidor (503)"), "Fallo el endpoint /v0/users: server(503)\n"},
        {"flag missing", false, 200, R"({"usrId":"1","usrFirstName":"A","usrLastName":"B","usrEmail":"c"})", QString(), ""},
        {"null text", false, 200, R"({"usrId":"1","usrFirstName":null,"usrLastName":"B","usrEmail":"c","usrIsGoogleAccount":true})", QString(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestBackend backend;
        backend.answer(c.status, c.body);
        RemoteUserRegistrationRepositoryImpl repository(backend.client());
        const UserEntity user{QStringLiteral("abc"), QStringLiteral("A"), QStringLiteral("B"), QString(), true};
        tollis::calendarproviders::ResultEntity result;
        // Both calls return the same result type, so one lambda can make either; only the call
        // itself runs inside the capture.
        const std::string out = printed([&] { result = c.update ? repository.update(user) : repository.register_(user); });
        EXPECT_FALSE(result.result);
        EXPECT_FALSE(result.data.has_value());
        ASSERT_TRUE(result.infrastructureMessage.has_value());
        // A failure must land in the infrastructure slot alone, never in the domain, database or
        // application message.
        EXPECT_FALSE(result.domainMessage || result.databaseMessage || result.applicationMessage);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(*result.infrastructureMessage, c.text);
        }
        if (!c.line.empty()) {
            EXPECT_EQ(out, c.line);
        } else {
            // rfind from position 0 can only match at the start, so this is a prefix check on the
            // decoding line.
            EXPECT_EQ(out.rfind("Fallo el endpoint /v0/users: decoding(\"", 0), 0u) << out;
        }
    }
}

TEST(RemoteUserRegistrationRepository, ConsoleFormEscapesCarriedText)
{
    // The carried text's quote, backslash and newline come out as backslash-quote, double
    // backslash and backslash-n, inside quotes after the error's name; an error without text
    // prints its name and code only.
    EXPECT_EQ(RemoteUserRegistrationRepositoryImpl::consoleForm(APIError::forbidden(QStringLiteral("say \"no\"\\\n"))),
              QStringLiteral("forbidden(\"say \\\"no\\\"\\\\\\n\")"));
    EXPECT_EQ(RemoteUserRegistrationRepositoryImpl::consoleForm(APIError::server(502)), QStringLiteral("server(502)"));
}

TEST(RemoteSupportRepository, SendAndItsFailures)
{
    struct Case
    {
        const char *name;
        int status;
        std::string body;
        std::optional<QString> text; // nothing: success
    };
    // A 400 answer's body becomes the message as it stands. A 200 answer that cannot be decoded is
    // a failure whose text is only checked to exist, hence the empty QString.
    const Case cases[] = {
        {"delivered", 200,
         R"({"supId":"1","supUserId":"u","supType":"help","supDate":"2026-01-02T03:04:05Z","supMessage":"hi"})", std::nullopt},
        {"not found", 404, "", QStringLiteral("endpoint de soporte no encontrado")},
        {"unavailable", 503, "", QStringLiteral("error del servidor (503)")},
        {"bad request", 400, "mensaje demasiado largo", QStringLiteral("mensaje demasiado largo")},
        // Accepted by the backend but answered without a member: not sent, as far as anyone can tell.
        {"answer lacks a member", 200, R"({"supId":"1","supUserId":"u","supType":"help","supMessage":"hi"})", QString()},
        {"answer with a bad date", 200,
         R"({"supId":"1","supUserId":"u","supType":"help","supDate":"yesterday","supMessage":"hi"})", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestBackend backend;
        backend.answer(c.status, c.body);
        RemoteSupportRepositoryImpl repository(backend.client());
        tollis::calendarproviders::ResultEntity result;
        const std::string out = printed([&] { result = repository.send(QStringLiteral("  hi\n")); });
        // Support failures print nothing, unlike registration failures, so every case expects
        // empty output.
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_FALSE(result.data.has_value());
        // A case without an expected text must succeed; any text, even an empty one, means the
        // send must fail.
        EXPECT_EQ(result.result, !c.text.has_value());
        if (c.text && !c.text->isEmpty()) {
            EXPECT_EQ(result.infrastructureMessage, c.text);
        }
        if (c.text) {
            EXPECT_TRUE(result.infrastructureMessage.has_value());
        }
        const auto requests = backend.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, "/v0/support");
        // The text goes out as given; trimming is the use case's job.
        EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"supMessage", "  hi\n"}}));
    }
}
