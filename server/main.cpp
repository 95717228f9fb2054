// qdx-demo-server: the terminal's peer for demos and tests. Listens on
// loopback only and prints the port it bound, so tests can pass --port 0.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qdx-demo-server");

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption("port", "TCP port on 127.0.0.1 (0 picks a free one).",
                                  "port", "18543");
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "invalid --port\n";
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
        QTextStream(stderr) << "cannot listen: " << server.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << "listening on 127.0.0.1:" << server.serverPort() << Qt::endl;
    return app.exec();
}
