// The Q&A window over a scripted chat server: group buttons and their
// menus, the send box limit, sending to the analyst chosen by name, robot
// questions with their answers, broadcasts to the pop-up, and the reset
// when the connection drops.
#include "gui/chat/qa_dialog.h"

#include "core/chat/packet_codec.h"
#include "core/chat/scripted_chat_connection.h"
#include "core/shell/popup_sink.h"
#include "core/text/text_mode.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace qdx;
using namespace qdx::chat;

namespace {

using ScriptedConnection = ScriptedChatConnection;

// Keeps stock messages and plain lines apart and counts showPopup calls; alarm lists are ignored.
struct RecordingPopup : PopupSink {
    QStringList messages;
    QStringList lines;
    int shown = 0;
    void addStockMessage(const QString& text) override { messages << text; }
    void addLine(const QString& text) override { lines << text; }
    void addAlarms(const QStringList&) override {}
    void showPopup() override { ++shown; }
};

} // namespace

// connection_ points into the connection that init() moves into dialog_, so it is valid only while
// that dialog lives; init() replaces both before each test.
class QaDialogTest : public QObject {
    Q_OBJECT

private:
    ScriptedConnection* connection_ = nullptr;
    RecordingPopup popup_;
    std::unique_ptr<TDlgMSNClient> dialog_;
    // One encoder serves the whole test object, so every serverSends call and the handshake in
    // init() go through the same encoder.
    PacketEncoder encoder_;

    // Presence events are queued before message events, encoded without compression, appended to
    // the scripted inbound bytes, and then read by a single pump; an empty presence list still
    // pumps once.
    void serverSends(std::initializer_list<const char*> presence, std::initializer_list<QByteArray> messages = {})
    {
        std::deque<ChatEvent> events;
        for (const char* p : presence)
            events.push_back(textEvent(kTypePresence, p));
        for (const QByteArray& m : messages)
            events.push_back(textEvent(kTypeMessage, m));
        for (const QByteArray& packet : encoder_.flush(events, kCompressionNone))
            connection_->toClient += packet;
        dialog_->pump();
    }

    // Ten pumps give the dialog time to write what it owes, then everything the client has written
    // since init() cleared fromClient is decoded, and only message-type payloads are kept, so
    // presence and handshake traffic never show up here.
    std::vector<QByteArray> sentMessages()
    {
        for (int i = 0; i < 10; ++i)
            dialog_->pump();
        PacketReader reader;
        reader.feed(connection_->fromClient);
        std::vector<QByteArray> out;
        for (const ReceivedRecord& r : reader.records())
            unpackRecord(r, [&](uint8_t type, QByteArrayView p) {
                if (type == kTypeMessage)
                    out.push_back(payloadText(p).toByteArray());
            });
        return out;
    }

    // A missing child ends the whole run with its name through qFatal, instead of a null pointer
    // failing later somewhere less clear.
    template <typename T>
    T* child(const char* name)
    {
        auto* widget = dialog_->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    // Only tool buttons named GroupButton inside the group toolbar count, so other toolbar buttons
    // are left out.
    QList<QToolButton*> groupButtons() { return child<QToolBar>("ToolBarGroup")->findChildren<QToolButton*>("GroupButton"); }

    QToolButton* groupButton(const QString& caption)
    {
        for (QToolButton* b : groupButtons())
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    // aboutToShow is emitted before reading the actions, the same step the tests take before
    // counting them; every action whose text matches is triggered.
    void chooseFromMenu(const QString& group, const QString& member)
    {
        QMenu* menu = groupButton(group)->menu();
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == member)
                a->trigger();
    }

private Q_SLOTS:
    // Runs before each test: GB text mode, a fresh popup, connection and dialog, eight pumps to
    // drive the client's opening writes, an empty server turn, then the handshake acknowledgement
    // and login reply.
    void init()
    {
        setCurrentTextMode(TextMode::Gb);
        popup_ = RecordingPopup();
        auto connection = std::make_unique<ScriptedConnection>();
        connection_ = connection.get();
        dialog_ = std::make_unique<TDlgMSNClient>(CodePage::Gb2312, &popup_, std::move(connection));
        dialog_->setServer(QStringLiteral("127.0.0.1:9000"));
        dialog_->setLogin(QStringLiteral("demo"));
        for (int i = 0; i < 8; ++i)
            dialog_->pump();
        serverSends({});
        std::deque<ChatEvent> answers{textEvent(kTypeHandshake, kServerAck), textEvent(kTypeLogin, "demo")};
        for (const QByteArray& packet : encoder_.flush(answers, kCompressionNone))
            connection_->toClient += packet;
        dialog_->pump();
        // Clearing the outbound bytes here means sentMessages() sees only what the test itself
        // caused.
        connection_->fromClient.clear();
        QVERIFY(dialog_->client().loggedIn());
    }

    // Five members in four groups give two buttons: the robot and broadcast groups get none, @Desk
    // pops its menu at once, and @TestRobot uses a split menu button.
    void groupReadyMakesOneButtonPerAnalystGroup()
    {
        serverSends({"+anna@Desk", "-carl@Desk", "+QBot@RobotGroup", "+TestBot@TestRobot", "+news@BroadcastGroup",
                     "!Evt GroupReady"});
        const QList<QToolButton*> buttons = groupButtons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QStringLiteral("@Desk"));
        QCOMPARE(buttons[0]->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(buttons[1]->text(), QStringLiteral("@TestRobot"));
        QCOMPARE(buttons[1]->popupMode(), QToolButton::MenuButtonPopup);

        // Only online members can be chosen.
        QMenu* menu = buttons[0]->menu();
        Q_EMIT menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(menu->actions()[0]->isEnabled());    // anna
        QVERIFY(!menu->actions()[1]->isEnabled());   // carl

        // A second notice rebuilds rather than adds.
        serverSends({"+ben@Desk", "!Evt GroupReady"});
        // Ben joins anna and carl: still two buttons, and the @Desk menu now has three entries
        // instead of gaining a duplicate button.
        QCOMPARE(groupButtons().size(), 2);
        QCOMPARE(groupButton("@Desk")->menu()->actions().size(), 3);
    }

    void sendBoxStopsAt800Characters()
    {
        auto* box = child<QPlainTextEdit>("RichEditSendMsg");
        auto* left = child<QLabel>("LabelFontNum");
        // With 799 characters the counter ends in 1 and is blue; 805 characters are cut to 800,
        // and the counter shows 0 in red.
        box->setPlainText(QString(799, QChar(0x4E2D)));
        QVERIFY(left->text().endsWith(QStringLiteral(" 1")));
        QVERIFY(left->styleSheet().contains("blue"));
        box->setPlainText(QString(805, QChar(0x4E2D)));
        QCOMPARE(box->toPlainText().size(), 800);
        QVERIFY(left->text().endsWith(QStringLiteral(" 0")));
        QVERIFY(left->styleSheet().contains("red"));
    }

    // With no analyst chosen, the send puts one notice line in the popup, shows it, and writes no
    // message.
    void sendWithoutAnalystShowsThePopupText()
    {
        child<QPlainTextEdit>("RichEditSendMsg")->setPlainText("question");
        QTest::mouseClick(child<QPushButton>("ButtonSendMsg"), Qt::LeftButton);
        QCOMPARE(popup_.lines, QStringList{QStringLiteral("*** 请先选择询问对象 ***")});
        QVERIFY(popup_.shown > 0);
        QVERIFY(sentMessages().empty());
    }

    void sendsToTheAnalystChosenByName()
    {
        // Choosing ben expands the dialog and names him in the analyst label.
        serverSends({"+anna@Desk", "+ben@Desk", "!Evt GroupReady"});
        chooseFromMenu("@Desk", "ben");
        QVERIFY(dialog_->expanded());
        QCOMPARE(child<QLabel>("LabelAnalyst")->text(), QStringLiteral("询问对象:ben"));
        // A member joining re-sorts the list: the message still goes to ben.
        serverSends({"+aaron@Desk", "!Evt GroupReady"});
        auto* box = child<QPlainTextEdit>("RichEditSendMsg");
        box->setPlainText(QStringLiteral("价位?"));
        QTest::mouseClick(child<QPushButton>("ButtonSendMsg"), Qt::LeftButton);
        QVERIFY(box->toPlainText().isEmpty());
        const auto sent = sentMessages();
        QCOMPARE(sent.size(), size_t(1));
        // The sent record is a header addressed to the chosen name, followed by the text encoded
        // in GB2312; the send box is emptied only after a send that goes out.
        QCOMPARE(sent[0], QByteArray("C00000000 00000000 demo to ben\r\n") + encodeCodePage(QStringLiteral("价位?"), CodePage::Gb2312));
    }

    void refusedSendKeepsTheTextAndSaysSo()
    {
        serverSends({"+anna@Desk", "!Evt GroupReady"});
        chooseFromMenu("@Desk", "anna");
        // Anna goes offline after being chosen, so the send is refused: the text stays in the box,
        // the state label explains, and nothing is written.
        serverSends({"-anna@Desk"});
        auto* box = child<QPlainTextEdit>("RichEditSendMsg");
        box->setPlainText("still there?");
        QTest::mouseClick(child<QPushButton>("ButtonSendMsg"), Qt::LeftButton);
        QCOMPARE(box->toPlainText(), QStringLiteral("still there?"));
        QVERIFY(!child<QLabel>("LabelSendState")->text().isEmpty());
        QVERIFY(sentMessages().empty());
    }

    void conversationShowsPeerTextLiterallyWithItsHeader()
    {
        // 2025-02-01 03:04:00 UTC
        serverSends({"+anna@Desk"}, {"C00000042 679D8F20 anna to demo\r\n<b>bold?</b> &amp;\r\n",
                                     "A00000042 679D8F5C anna to demo\r\nanswer"});
        // Peer text is shown literally, so tags and entities appear as typed rather than being
        // rendered.
        const QString shown = child<QTextEdit>("RichEditMsg")->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("anna 说(02/01 03:04):")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("<b>bold?</b> &amp;")));
        // The header's second hex field, 679D8F20, is 1738379040, the same seconds value passed to
        // chatHeaderLine here.
        QCOMPARE(chatHeaderLine("x", 1738379040), QStringLiteral("x 说(02/01 03:04):"));
    }

    void robotQuestionsListTheirAnswersOldestFirst()
    {
        // Questions 10 and 5 arrive in that order; question 5 has two answers with second fields
        // 65 and 66, and the later one ends with a line break.
        serverSends({"+QBot@RobotGroup"}, {"C00000010 00000064 QBot to demo\r\nfirst question",
                                           "C00000005 00000064 QBot to demo\r\nsecond question",
                                           "A00000005 00000065 QBot to demo\r\nolder answer",
                                           "A00000005 00000066 QBot to demo\r\nnewer answer\r\n",
                                           "A00000010 00000065 QBot to demo\r\nanswer one"});
        auto* grid = child<QListWidget>("StringGridRobotAsk");
        // Two grid rows in arrival order, so row 1 holds the question with identifier 5.
        QCOMPARE(grid->count(), 2);
        QCOMPARE(grid->item(1)->text(), QStringLiteral("second question"));
        // Rows keep their own question: the store orders by identifier.
        grid->itemClicked(grid->item(1));
        // Both answers to question 5, ordered by their second field and joined by one newline,
        // with the trailing line break dropped.
        QCOMPARE(child<QTextEdit>("RichEditRobotMsg")->toPlainText(), QStringLiteral("older answer\nnewer answer"));
        grid->itemClicked(grid->item(0));
        QCOMPARE(child<QTextEdit>("RichEditRobotMsg")->toPlainText(), QStringLiteral("answer one"));
    }

    void broadcastGoesToThePopupWithoutControlBytes()
    {
        // The escape byte before the text is removed; the rest goes to the popup as a stock
        // message and not into the conversation view.
        serverSends({"+news@BroadcastGroup"}, {QByteArray("B00000001 00000001 news\r\n\x1b") + "600000 market note"});
        QCOMPARE(popup_.messages, QStringList{QStringLiteral("600000 market note")});
        QVERIFY(popup_.shown > 0);
        QVERIFY(child<QTextEdit>("RichEditMsg")->toPlainText().isEmpty());
    }

    void droppedConnectionEmptiesBothViews()
    {
        serverSends({"+QBot@RobotGroup", "+anna@Desk"},
                    {"C00000010 00000064 QBot to demo\r\nq", "C00000011 00000064 anna to demo\r\nhi"});
        QVERIFY(!child<QTextEdit>("RichEditMsg")->toPlainText().isEmpty());
        // Marking the connection down and pumping twice lets the client notice the drop and reset
        // its views.
        connection_->connected = false;
        dialog_->pump();
        dialog_->pump();
        QVERIFY(child<QTextEdit>("RichEditMsg")->toPlainText().isEmpty());
        auto* grid = child<QListWidget>("StringGridRobotAsk");
        // The robot grid is not left with zero rows: it keeps one row with empty text.
        QCOMPARE(grid->count(), 1);
        QVERIFY(grid->item(0)->text().isEmpty());
    }
};

QTEST_MAIN(QaDialogTest)
#include "qa_dialog_test.moc"
