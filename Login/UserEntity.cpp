/*
 * Creates user identifiers and converts a user to and from the JSON bytes it is stored as.
 * fromJson starts from a default-constructed user. It overwrites each member it finds with the
 * right type and keeps only the first type problem.
 */
#include "UserEntity.h"

#include <QUuid>

#include <nlohmann/json.hpp>

namespace tollis::login {

QString UserEntity::newUserId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray UserEntity::toJson() const
{
    const nlohmann::json json = {
        {"usrId", usrId.toStdString()},
        {"usrFirstName", usrFirstName.toStdString()},
        {"usrLastName", usrLastName.toStdString()},
        {"usrEmail", usrEmail.toStdString()},
        {"usrIsGoogleAccount", usrIsGoogleAccount},
    };
    // nlohmann keeps object keys in alphabetical order, so the dump is compact and sorted, e.g.
    // {"usrEmail":"","usrFirstName":"Ada",...}.
    return QByteArray::fromStdString(json.dump());
}

std::variant<UserEntity, QString> UserEntity::fromJson(const QByteArray &bytes)
{
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception &e) {
        return QStringLiteral("The stored user is not valid JSON: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!json.is_object())
        return QStringLiteral("The stored user is not a JSON object");

    // A stored record without usrId keeps the newly generated identifier made here, which differs
    // on every read.
    UserEntity user;
    QString problem;
    const auto readText = [&](const char *key, QString &field) {
        const auto it = json.find(key);
        if (it == json.end() || it->is_null())
            return;
        if (!it->is_string()) {
            // Only the first wrong-typed member is reported:
            // {"usrId":5,"usrIsGoogleAccount":"yes"} names usrId.
            if (problem.isEmpty())
                problem = QStringLiteral("The stored user's member \"%1\" is not a string").arg(QLatin1String(key));
            return;
        }
        field = QString::fromStdString(it->get<std::string>());
    };
    readText("usrId", user.usrId);
    readText("usrFirstName", user.usrFirstName);
    readText("usrLastName", user.usrLastName);
    readText("usrEmail", user.usrEmail);
    const auto flag = json.find("usrIsGoogleAccount");
    if (flag != json.end() && !flag->is_null()) {
        if (!flag->is_boolean()) {
            if (problem.isEmpty())
                problem = QStringLiteral("The stored user's member \"usrIsGoogleAccount\" is not true or false");
        } else {
            user.usrIsGoogleAccount = flag->get<bool>();
        }
    }
    // Checked after every member is read, so any problem discards the whole user and nothing
    // partial is returned.
    if (!problem.isEmpty())
        return problem;
    return user;
}

} // namespace tollis::login
