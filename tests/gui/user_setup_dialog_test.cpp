// The user setup dialog offscreen: adding stocks to the alarm list (with the
// duplicate and replace questions), price edits that refuse text, Confirm
// packing and uploading the list, and Cancel or closing restoring it.
#include "core/config/brand_variant.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/user_setup_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using namespace qdx;

class UserSetupDialogTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    AppConfig config_;
    // Holds the stocks the lookup can find. It is filled once in initTestCase, and because
    // std::map nodes do not move, pointers into it stay valid.
    std::map<QByteArray, STOCK_NAME> stocks_;

    TUserSetup::StockLookup lookup()
    {
        // Returns a pointer into stocks_, or nullptr for any code not there. The nullptr case is
        // how "9999" ends up ignored.
        return [this](const QByteArray& code) -> const STOCK_NAME* {
            const auto it = stocks_.find(code);
            return it == stocks_.end() ? nullptr : &it->second;
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Big5);
        // The config is built after the Big5 mode is set, and its workDir points into the
        // temporary directory.
        config_ = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Big5);
        config_.region = Region::Taiwan;
        config_.workDir = dir_.filePath(QStringLiteral("work"));
        for (const char* code : {"2330", "2317", "1101"}) {
            STOCK_NAME stock;
            stock.setCode(code);
            stock.setRawCode(code);
            stock.setName("name");
            stock.kind = 96;
            stocks_[code] = stock;
        }
    }

    void addingAskesForDuplicatesAndReplacements()
    {
        RecordingPrompter prompter;
        TUserSetup setup(config_, prompter, lookup());
        AlarmSlots alarms;
        // Index 6 is shown to the user as number 7, which is the number the duplicate question
        // must contain.
        alarms[6] = {"2330", "", "", 0};
        setup.setAlarms(alarms);
        setup.openOnPage(TUserSetup::AlarmPage);

        setup.addStock("9999");   // not in the stock table: ignored
        QVERIFY(setup.alarms()[0].isFree());
        // No answer is queued, so the prompter gives its default No and slot 0 stays free.
        setup.addStock("2330");   // already in slot 7: asked with 7, default No
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY(prompter.questions[0].text.contains(QStringLiteral("在編號 7 內")));
        QVERIFY(setup.alarms()[0].isFree());

        setup.addStock("2317");
        QCOMPARE(setup.alarms()[0].code, QByteArray("2317"));
        QVERIFY(setup.findChild<QListWidget*>("AlarmList")->item(0)->text().contains(QStringLiteral("2317")));
        // Queues No for the replace question, so 2317 stays in slot 0.
        prompter.answers = {Answer::No};
        setup.addStock("1101");   // the slot is taken: replace? No
        QCOMPARE(setup.alarms()[0].code, QByteArray("2317"));
    }

    void priceEditsRefuseTextAndKindsNeedAStock()
    {
        RecordingPrompter prompter;
        TUserSetup setup(config_, prompter, lookup());
        setup.openOnPage(TUserSetup::AlarmPage);
        // Setting a kind on a free slot produces one message and leaves kinds at 0.
        setup.setKind(AlarmBuy, true);   // a free slot
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(setup.alarms()[0].kinds, 0);

        setup.addStock("2330");
        auto* upper = setup.findChild<QLineEdit*>("UpperEdit");
        // The upper price edit stays disabled until a kind is checked. Clicking Kind1 sets
        // AlarmAtOrAbove.
        QVERIFY(!upper->isEnabled());
        setup.findChild<QCheckBox*>("Kind1")->click();
        QVERIFY(upper->isEnabled());
        QCOMPARE(setup.alarms()[0].kinds, AlarmAtOrAbove);

        struct Case {
            const char* typed;
            const char* shown;
            const char* stored;
            bool message;
        };
        // Each row gives the typed text, the edit's text afterwards, the slot's stored upper
        // price, and whether a message was expected. For the last row, nine digits are kept and
        // the tenth is refused.
        const Case cases[] = {
            {"12", "12", "12", false},
            {"12a", "12", "12", true},
            {"1-2", "1-", "12", true},     // a '-' only leads
            {"25.5", "25.5", "25.5", false},
            {"", "", "25.5", false},         // an emptied edit keeps the price
            {"1234567890", "123456789", "123456789", true},
        };
        // The rows run in order on the same slot, so the empty row relies on the 25.5 stored by
        // the row before it.
        for (const Case& c : cases) {
            // Prints the case being checked, so a failure shows which typed text it came from.
            qInfo() << "typed" << c.typed;
            const int before = prompter.messages.size();
            upper->setText(QString::fromLatin1(c.typed));
            setup.editPrice(true, QString::fromLatin1(c.typed));
            QCOMPARE(upper->text(), QString::fromLatin1(c.shown));
            QCOMPARE(setup.alarms()[0].upper, QByteArray(c.stored));
            QCOMPARE(prompter.messages.size() > before, c.message);
        }
    }

    void confirmPacksAndUploadsCancelAndCloseRestore()
    {
        RecordingPrompter prompter;
        TUserSetup setup(config_, prompter, lookup());
        AlarmSlots alarms;
        alarms[0] = {"2330", "25.5", "", AlarmAtOrAbove | AlarmBuy};
        setup.setAlarms(alarms);
        QSignalSpy uploads(&setup, &TUserSetup::alarmsConfirmed);

        // Cancel and closing both drop the edits.
        setup.openOnPage(TUserSetup::AlarmPage);
        // Selecting row 2 makes addStock fill slot index 2.
        setup.findChild<QListWidget*>("AlarmList")->setCurrentRow(2);
        setup.addStock("2317");
        QCOMPARE(setup.alarms()[2].code, QByteArray("2317"));
        // Cancel restores the list as it was when the dialog opened, and close() below does the
        // same.
        setup.cancel();
        QVERIFY(setup.alarms()[2].isFree());
        setup.openOnPage(TUserSetup::AlarmPage);
        setup.findChild<QListWidget*>("AlarmList")->setCurrentRow(2);
        setup.addStock("2317");
        setup.close();
        QVERIFY(setup.alarms()[2].isFree());
        // Neither cancelling nor closing emits alarmsConfirmed.
        QVERIFY(uploads.isEmpty());

        // Slots 1 and 3 used: two records, the former slot 3 now in slot 2.
        setup.openOnPage(TUserSetup::AlarmPage);
        setup.findChild<QListWidget*>("AlarmList")->setCurrentRow(2);
        setup.addStock("2317");
        setup.setKind(AlarmAtOrBelow, true);
        setup.editPrice(false, QStringLiteral("100"));
        setup.confirm();
        QCOMPARE(uploads.size(), 1);
        // Records are separated by ';' and read code, kinds, upper, lower, with empty prices
        // written as 0. The stock added to index 2 comes back in index 1 once the list is packed.
        QCOMPARE(uploads[0][0].toByteArray(), QByteArray("2330,5,25.5,0;2317,2,0,100;"));
        QCOMPARE(setup.alarms()[1].code, QByteArray("2317"));
    }

    void theDataDirectoryMustBeAnAbsolutePathThatCanBeMade()
    {
        RecordingPrompter prompter;
        // The dialog edits a copy, so its changes can be compared with config_.
        AppConfig config = config_;
        TUserSetup setup(config, prompter, lookup());
        setup.openOnPage(TUserSetup::OtherPage);
        auto* edit = setup.findChild<QLineEdit*>("WorkDirEdit");
        QSignalSpy uploads(&setup, &TUserSetup::alarmsConfirmed);
        edit->setText(QStringLiteral("relative/dir"));
        // A relative path is refused with one message: there is no upload and workDir is
        // unchanged.
        setup.confirm();
        QVERIFY(uploads.isEmpty());
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(config.workDir, config_.workDir);

        const QString made = dir_.filePath(QStringLiteral("new/data"));
        edit->setText(made);
        // Toggling WarningShow is what stores "1" under the setup key when confirming.
        setup.findChild<QCheckBox*>("WarningShow")->click();
        setup.confirm();
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(config.workDir, made);
        // Confirming with an absolute path creates the directory and stores it as the new work
        // directory.
        QVERIFY(QDir(made).exists());
        QCOMPARE(AppSettings(config.appKey()).newWorkDir(), std::optional<QString>(made));
        QCOMPARE(C_REGISTER::readOneText(config.setupKey(), "WarningShow"), std::optional<QString>("1"));
    }
};

QTEST_MAIN(UserSetupDialogTest)
#include "user_setup_dialog_test.moc"
