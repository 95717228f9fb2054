// The embedded browser on the real engine: it loads an http page from a
// loopback server and refuses every other kind of address.
#include "gui/web/webengine_pane.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>
#include <QtTest>

using namespace qdx;

namespace {

// Serves the given page for every path, with the path as its title.
class PageServer : public QTcpServer {
public:
    // Each request's reply is the stored body with every "$PATH" replaced by the request target,
    // the second space-separated token of the request line. For example, "GET /first HTTP/1.1"
    // gives "/first", so the page title reads "/first". A request with no space gives an empty
    // target.
    explicit PageServer(QByteArray body) : body_(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            // The socket is the connection's context, so the handler goes away with the socket.
            // Each read is answered as one whole request, which assumes the request arrives in a
            // single chunk.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                const QByteArray path = request.split(' ').value(1);
                const QByteArray body = QByteArray(body_).replace("$PATH", path);
                // Content-Length is taken from the body after substitution, so the browser knows
                // where the page ends. Because of "Connection: close" plus disconnectFromHost(),
                // the written reply is sent before the connection closes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Connection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }

private:
    QByteArray body_;
};

// Stands in for the desktop's handler of a URL scheme.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    // These are the addresses the desktop was asked to open through this handler; the link test
    // requires the list to stay empty.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its member name "open", so it has to be a slot.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class WebEnginePaneTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsAnHttpPageAndRefusesOtherSchemes()
    {
        // Port 0 lets the system choose a free port, which is read back through serverPort() when
        // the address is built.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray requestLine;
        connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&requestLine, socket] {
                const QByteArray request = socket->readAll();
                // Only the first request line is kept, so a later request to this server cannot
                // overwrite the one the assertion checks.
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
        // The spy is attached before navigate(), so the finish signal cannot be missed.
        QSignalSpy loaded(pane.view(), &QWebEngineView::loadFinished);
        const QUrl page(QStringLiteral("http://127.0.0.1:%1/news?x=1&Width=300").arg(server.serverPort()));
        QVERIFY(pane.navigate(page));
        // The long timeout covers engine start-up. The first argument of loadFinished is the
        // success flag checked next.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 20000);
        QCOMPARE(loaded.last().at(0).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QString("news"), 5000);
        // The trailing space in the expected prefix proves the target, query included, reached the
        // server exactly as given.
        QVERIFY(requestLine.startsWith("GET /news?x=1&Width=300 "));
        QCOMPARE(pane.url(), page);

        // Each refused address must return false. The unchanged url() afterwards shows that a
        // refusal leaves the current page in place.
        for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://h/x"})
            QVERIFY2(!pane.navigate(QUrl(QString::fromLatin1(refused))), refused);
        QCOMPARE(pane.url(), page);
        pane.clear();
        QVERIFY(pane.url().isEmpty());
    }

    // A server page may link anywhere; a click on a link to another scheme
    // must not reach the desktop's handler, while web links still work.
    void linksLeadOnlyToTheWeb()
    {
        // Both links are 50 px high blocks on a page with no margin, so y=20 lands on the first
        // and y=70 on the second. The onclick sets the title, which shows the click landed even
        // though the navigation itself is refused.
        PageServer server("<html><head><title>$PATH</title></head><body style='margin:0'>"
                          "<a id='mail' href='qdxtest://open/x' onclick=\"document.title='clicked'\""
                          " style='display:block;height:50px'>other scheme</a>"
                          "<a id='web' href='/second' style='display:block;height:50px'>web</a>"
                          "</body></html>");
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        SchemeHandler handler;
        QDesktopServices::setUrlHandler(QStringLiteral("qdxtest"), &handler, "open");

        QWidget host;
        WebEnginePane pane(&host);
        pane.widget()->resize(300, 200);
        host.resize(300, 200);
        host.show();
        QVERIFY(pane.navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/first").arg(server.serverPort()))));
        QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QString("/first"), 20000);
        // Mouse events go to the engine's focus proxy rather than the view, and that widget
        // appears only after the page loads.
        QTRY_VERIFY_WITH_TIMEOUT(pane.view()->focusProxy() != nullptr, 5000);
        QWidget* input = pane.view()->focusProxy();

        // The page must have laid out before a click can land on a link.
        QTest::qWait(300);
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QString("clicked"), 5000);
        QTest::qWait(500);   // the hand-over to the desktop, were it allowed, happens by now
        QVERIFY2(handler.opened.isEmpty(), qPrintable(handler.opened.value(0).toString()));

        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(20, 70));
        QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QString("/second"), 10000);
        // The handler object is destroyed at scope end, so it is unregistered before then.
        QDesktopServices::unsetUrlHandler(QStringLiteral("qdxtest"));
    }
};

int main(int argc, char** argv)
{
    // The environment is prepared and context sharing is requested before QApplication exists,
    // because WebEngine reads both only at application start.
    prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WebEnginePaneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "webengine_pane_test.moc"
