#pragma once

#include <QString>
#include <QUuid>

#include <any>
#include <optional>

namespace tollis::calendarproviders {

// The result of every registry, store, task and account operation. Nothing
// throws: success and failure both come back here, and a failure names the
// layer it arose in through the slot its message stands in.
struct ResultEntity
{
    QString guidId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    qint64 id = 0;
    bool result = false;
    std::any data;
    QString message;
    std::optional<QString> databaseMessage;
    std::optional<QString> stackTrace;
    std::optional<QString> controllerMessage;
    std::optional<QString> applicationMessage;
    std::optional<QString> domainMessage;
    std::optional<QString> infrastructureMessage;

    // The payload when it holds a T; anything else reads as absent.
    template<typename T>
    [[nodiscard]] std::optional<T> dataAs() const
    {
        if (const T *value = std::any_cast<T>(&data))
            return *value;
        return std::nullopt;
    }

    // The text shown or logged for a failure: the first present of the
    // domain, database, infrastructure, application and controller
    // messages, else the plain message. An empty present text still wins.
    [[nodiscard]] QString failureText() const;

    [[nodiscard]] static ResultEntity success(std::any payload = {});
    [[nodiscard]] static ResultEntity domainFailure(const QString &text);
    [[nodiscard]] static ResultEntity databaseFailure(const QString &text);
    [[nodiscard]] static ResultEntity infrastructureFailure(const QString &text);
    [[nodiscard]] static ResultEntity applicationFailure(const QString &text);
};

} // namespace tollis::calendarproviders
