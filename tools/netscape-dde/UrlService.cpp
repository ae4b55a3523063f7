/*
 * Answers DDE requests for opening a URL. handlers() takes the address out of the request item,
 * lets only http and https through to the opener, and replies with a window number. The opener and
 * the exit action come from the caller.
 */
#include "tools/netscape-dde/UrlService.h"

#include "platform/files/Texts.h"
#include "platform/win/WinExec.h"

#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

namespace urlservice {

namespace {

constexpr quint32 browserWindow = 1;

QByteArray windowNumber(quint32 number) {
    QByteArray reply(4, '\0');
    qToLittleEndian(number, reply.data());
    return reply;
}

// Starts behind the opening quote. A backslash is dropped and the next character taken as it is,
// so "a\"b",x gives a"b; without a closing quote the rest of the item is taken.
QString quotedArgument(const QString& item) {
    QString argument;
    for (qsizetype i = 1; i < item.size() && item[i] != '"'; ++i) {
        if (item[i] == '\\' && i + 1 < item.size())
            ++i;
        argument += item[i];
    }
    return argument;
}

bool sameTopic(const QString& topic, const QString& known) {
    return AlsGrossbuchstaben(topic) == AlsGrossbuchstaben(known);
}

} // namespace

QString urlOfItem(const QString& item) {
    if (item.startsWith('"'))
        return quotedArgument(item);
    return item.section(',', 0, 0);
}

bool isWebAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

bool openWithDesktop(const QString& url) {
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    // The URL is a single argument of its own. By the WinExec convention, results below 32 are
    // errors.
    return !opener.isEmpty() && win::StartProgram(opener, {url}) >= 32;
}

dde::TDdeServer::Handlers handlers(Opener opener, std::function<void()> exit) {
    return {
        .acceptTopic =
            [exit](const QString& topic) {
                // The exit topic is accepted only when exit is set, because the request handler
                // calls it without a test.
                return sameTopic(topic, openUrlTopic) || (exit && sameTopic(topic, exitTopic));
            },
        .request = [opener, exit](const QString& topic,
                                  const QString& item) -> std::optional<QByteArray> {
            if (sameTopic(topic, exitTopic)) {
                exit();
                return QByteArray();
            }
            const QString url = urlOfItem(item).trimmed();
            // The check comes first, so the opener never sees a refused address.
            const bool opened = isWebAddress(url) && opener(url);
            return windowNumber(opened ? browserWindow : 0);
        },
        .poke = {},
        .execute = {},
    };
}

} // namespace urlservice
