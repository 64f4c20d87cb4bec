/*
 * Checks that APIErrorMessageEnum::describe turns each APIError into the text shown to the user,
 * driven by one table of cases. Server errors show their status code in the text. Forbidden,
 * bad-request, transport and decoding errors pass their own text through unchanged, including
 * surrounding whitespace and an empty string. Unauthorized gives a fixed text, and only notFound
 * uses the caller's text.
 */
#include "APIError.h"

#include <gtest/gtest.h>

using namespace tollis::networking;

namespace {

TEST(APIErrorTest, DescribeGivesTheUsersText)
{
    struct Case
    {
        APIError error;
        // Passed as describe's second argument; the unauthorized case sets it to show that only
        // notFound errors use it.
        QString notFound;
        QString text;
    };
    const Case cases[] = {
        {APIError::server(500), {}, QStringLiteral("error del servidor (500)")},
        {APIError::server(302), {}, QStringLiteral("error del servidor (302)")},
        {APIError::forbidden(QStringLiteral(" raw body\n")), {}, QStringLiteral(" raw body\n")},
        {APIError::forbidden({}), {}, QString()},
        {APIError::badRequest({}), {}, QString()},
        {APIError::badRequest(QStringLiteral("URL inválida")), {}, QStringLiteral("URL inválida")},
        {APIError::badRequest(QStringLiteral("no se pudo codificar la solicitud")), {},
         QStringLiteral("no se pudo codificar la solicitud")},
        {APIError::transport(QStringLiteral("tiempo de espera agotado al autenticar")), {},
         QStringLiteral("tiempo de espera agotado al autenticar")},
        {APIError::transport(QStringLiteral("respuesta inválida")), {}, QStringLiteral("respuesta inválida")},
        {APIError::decoding(QStringLiteral("key 'id' not found")), {}, QStringLiteral("key 'id' not found")},
        {APIError::unauthorized(), QStringLiteral("evento no encontrado"), QStringLiteral("no autorizado")},
        {APIError::notFound(), QStringLiteral("evento no encontrado"), QStringLiteral("evento no encontrado")},
        {APIError::notFound(), QString(), QString()},
    };
    for (const Case &c : cases) {
        // Labels a failure with the expected text, so the cases expecting an empty string get an
        // empty label.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(APIErrorMessageEnum::describe(c.error, c.notFound), c.text);
    }
}

} // namespace
