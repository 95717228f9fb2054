// The embedded browser on the real engine: it loads an http page from a
// loopback server and refuses every other kind of address.
#include "gui/web/webengine_pane.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>
#include <QtTest>

using namespace qdx;

class WebEnginePaneTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsAnHttpPageAndRefusesOtherSchemes()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray requestLine;
        connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&requestLine, socket] {
                const QByteArray request = socket->readAll();
                if (requestLine.isEmpty())
                    requestLine = request.left(request.indexOf("\r\n"));
                const QByteArray body = "<html><head><title>news</title></head><body></body></html>";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Connection: close\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });

        QWidget host;
        WebEnginePane pane(&host);
        host.resize(300, 40);
        host.show();
        QSignalSpy loaded(pane.view(), &QWebEngineView::loadFinished);
        const QUrl page(QStringLiteral("http://127.0.0.1:%1/news?x=1&Width=300").arg(server.serverPort()));
        QVERIFY(pane.navigate(page));
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 20000);
        QCOMPARE(loaded.last().at(0).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QString("news"), 5000);
        QVERIFY(requestLine.startsWith("GET /news?x=1&Width=300 "));
        QCOMPARE(pane.url(), page);

        for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://h/x"})
            QVERIFY2(!pane.navigate(QUrl(QString::fromLatin1(refused))), refused);
        QCOMPARE(pane.url(), page);
        pane.clear();
        QVERIFY(pane.url().isEmpty());
    }
};

int main(int argc, char** argv)
{
    prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WebEnginePaneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "webengine_pane_test.moc"
