// qdx-demo-server: the terminal's peer for demos and tests. Listens on
// loopback only and prints the port it bound, so tests can pass --port 0,
// then the port of its web pages; then one line per request and session event (see request_log.h).
#include "demo_server.h"
#include "request_log.h"
#include "server_options.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qdx-demo-server");

    const qdx::ServerOptionsResult parsed = qdx::parseServerOptions(QCoreApplication::arguments());
    if (parsed.helpRequested) {
        QTextStream(stdout) << parsed.helpText;
        return 0;
    }
    if (parsed.versionRequested) {
        QTextStream(stdout) << "qdx-demo-server " << QDX_VERSION << '\n';
        return 0;
    }
    if (!parsed.options) {
        QTextStream(stderr) << parsed.error << '\n';
        return 2;
    }

    qdx::RequestLog log;
    QString error;
    if (!parsed.options->logFile.isEmpty() && !log.openFile(parsed.options->logFile, error)) {
        QTextStream(stderr) << "cannot open --log file: " << error << '\n';
        return 2;
    }
    qdx::DemoServer server(*parsed.options, log);
    if (!server.listen(error)) {
        QTextStream(stderr) << "cannot listen: " << error << '\n';
        return 1;
    }
    log.write("listening on 127.0.0.1:" + QByteArray::number(server.port()));
    log.write("http on 127.0.0.1:" + QByteArray::number(server.httpPort()));
    log.write("ranking on 127.0.0.1:" + QByteArray::number(server.rankingPort()));
    log.write("chat on 127.0.0.1:" + QByteArray::number(server.chatPort()));
    return app.exec();
}
