#pragma once

#include "platform/dde/DdeServer.h"

#include <QStringList>

#include <map>

// A server of its own for each test: it records every transaction and answers requests
// from a table.
class RecordingServer {
public:
    explicit RecordingServer(const QString& service, const QString& topic = "Topic")
        : server_(service, handlers(topic)) {}

    bool listen() { return server_.Listen(); }

    QStringList topics;   // conversations opened, by the topic they asked for
    QStringList requests; // items requested
    QStringList pokes;    // item=data
    QStringList commands; // macros executed
    std::map<QString, QByteArray> replies;

private:
    dde::TDdeServer::Handlers handlers(const QString& topic) {
        return {
            .acceptTopic =
                [this, topic](const QString& asked) {
                    topics << asked;
                    return asked.compare(topic, Qt::CaseInsensitive) == 0;
                },
            .request = [this](const QString&, const QString& item) -> std::optional<QByteArray> {
                requests << item;
                const auto reply = replies.find(item);
                if (reply == replies.end())
                    return std::nullopt;
                return reply->second;
            },
            .poke =
                [this](const QString&, const QString& item, const QByteArray& data) {
                    pokes << item + "=" + QString::fromLatin1(data);
                    return true;
                },
            .execute =
                [this](const QString&, const QString& command) {
                    commands << command;
                    return !command.isEmpty();
                },
        };
    }

    dde::TDdeServer server_;
};
