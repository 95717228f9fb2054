#include "core/config/command_line.h"

namespace qdx {

std::optional<FixedServer> parseFixedServer(const QString& value)
{
    FixedServer server;
    QString address = value.trimmed();
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const uint port = address.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        server.port = static_cast<quint16>(port);
        address.truncate(colon);
    }
    if (address.isEmpty())
        return std::nullopt;
    // Host names and dotted addresses only: nothing that could end up as a
    // second header line or a path when the address is used later.
    for (const QChar ch : address) {
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != QLatin1Char('.')
            && ch != QLatin1Char('-'))
            return std::nullopt;
    }
    server.address = address;
    return server;
}

StartOptions applyCommandLine(AppConfig& config, const QStringList& arguments)
{
    StartOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const QString upper = arg.toUpper();
        auto nextValue = [&]() -> std::optional<QString> {
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        if (upper == QLatin1String("CHINA")) {
            config.region = Region::China;
        } else if (upper == QLatin1String("TAIWAN")) {
            config.region = Region::Taiwan;
        } else if (upper.startsWith(QLatin1String("IP:"))) {
            config.fixedServer = parseFixedServer(arg.mid(3));
            if (!config.fixedServer)
                options.unknown << arg;
        } else if (upper.startsWith(QLatin1String("QD="))) {
            bool ok = false;
            const int seconds = arg.mid(3).toInt(&ok);
            if (ok && seconds > 0)
                config.pageRotationSeconds = seconds;
            else
                options.unknown << arg;
        } else if (arg == QLatin1String("--account")) {
            options.account = nextValue();
        } else if (arg == QLatin1String("--offline")) {
            options.offline = true;
        } else if (arg == QLatin1String("--screenshot")) {
            options.screenshotPath = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--quit-after")) {
            options.quitAfterMs = nextValue().value_or(QString()).toInt();
        } else {
            options.unknown << arg;
        }
    }
    return options;
}

} // namespace qdx
