// The external programs dialog offscreen: editing the stored list in setup
// mode, starting programs in run mode through a recording launcher, and one
// real start that proves the program runs in its own folder.
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/external_programs_dialog.h"
#include "core/settings/c_register.h"
#include "core/shell/recording_process_launcher.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qdx;

// init gives each test a fresh temporary settings file, prompter and launcher, so stored programs,
// prompts and starts never carry over between tests.
class ExternalProgramsDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    AppConfig config_;
    RecordingPrompter prompter_;
    RecordingProcessLauncher launcher_;

    // Finds a control by object name and aborts the whole run if it is missing, since later steps
    // would dereference it.
    template <typename T>
    static T* child(const QWidget& dialog, const char* name)
    {
        auto* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static void click(const QWidget& dialog, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
    }
    // Writes programs straight to settings under the setup key, without going through the dialog,
    // so a test can begin with a known list.
    void store(const QList<EXTERNAL_APP>& programs)
    {
        ExternalAppList list;
        for (const auto& program : programs)
            list.add(program);
        QVERIFY(list.save(config_.setupKey()));
    }
    // Reads the list back from settings, so checks see what was saved rather than what the list
    // widget shows.
    QList<EXTERNAL_APP> stored() const
    {
        ExternalAppList list;
        list.load(config_.setupKey());
        return list.programs();
    }
    static QString readAll(const QString& path)
    {
        QFile file(path);
        // Returns an empty string when the file cannot be opened, for example before the script
        // has written it.
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Points the register at a file inside the temporary folder so that settings writes stay
        // isolated.
        C_REGISTER::setStoreFile(dir_->filePath(QStringLiteral("terminal.ini")));
        setCurrentTextMode(TextMode::Gb);
        config_ = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
        // Reassigning clears the messages, questions, answers and starts recorded by the previous
        // test.
        prompter_ = RecordingPrompter();
        launcher_ = RecordingProcessLauncher();
    }

    void cleanup()
    {
        // The store file is cleared before the temporary folder that holds it is deleted.
        C_REGISTER::setStoreFile(QString());
        dir_.reset();
    }

    void setupModeEditsTheStoredList()
    {
        // The folder name holds a comma, a space and a semicolon, and the file name a backslash,
        // so the stored list must keep such characters intact.
        const QString folder = dir_->filePath(QStringLiteral("broker, one;"));
        const QString file = folder + QStringLiteral("/order\\entry");
        TFormExternalApp dialog(config_, prompter_, launcher_);
        // The chooser stands in for a real file dialog and returns the same path whatever it is
        // asked.
        dialog.setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return file;
        });
        dialog.openIn(TFormExternalApp::Mode::Setup);
        QVERIFY(child<QGroupBox>(dialog, "GroupBoxSetup")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "ButtonRun")->isVisible());

        // An empty field is refused with a warning.
        click(dialog, "ButtonAdd");
        QCOMPARE(prompter_.messages.size(), 1);
        QCOMPARE(prompter_.messages[0].icon, PromptIcon::Warning);
        QCOMPARE(prompter_.messages[0].text, QString("显示名称、文件名称、文件位置，需要填入相关资料"));
        QVERIFY(stored().isEmpty());

        click(dialog, "ButtonBrowse");
        auto* name = child<QLineEdit>(dialog, "EditName");
        auto* edit = child<QLineEdit>(dialog, "EditFile");
        auto* folderEdit = child<QLineEdit>(dialog, "EditDir");
        // Browsing fills the name with the text after the last '/', keeping the backslash inside
        // it; the file field gets the full path and the folder field the part before that '/'.
        QCOMPARE(name->text(), QString("order\\entry"));
        QCOMPARE(edit->text(), file);
        QCOMPARE(folderEdit->text(), folder);
        click(dialog, "ButtonAdd");
        // A successful add clears all three fields and saves the list at once.
        QVERIFY(name->text().isEmpty() && edit->text().isEmpty() && folderEdit->text().isEmpty());
        QCOMPARE(stored(), (QList<EXTERNAL_APP>{{"order\\entry", file, folder}}));

        // Selecting fills the fields; adding the same file replaces it.
        auto* list = child<QListWidget>(dialog, "ListBoxApp");
        // Setting -1 first forces a change of current row, so selecting row 0 triggers the
        // selection handler even if row 0 was already current.
        list->setCurrentRow(-1);
        list->setCurrentRow(0);
        QCOMPARE(edit->text(), file);
        name->setText(QStringLiteral("下單"));
        // This file is already the first entry, so the entry is renamed in place; the next add,
        // with a new file, makes a second entry.
        click(dialog, "ButtonAdd");
        name->setText(QStringLiteral("Second"));
        edit->setText(QStringLiteral("/opt/second/run"));
        folderEdit->setText(QStringLiteral("/opt/second"));
        click(dialog, "ButtonAdd");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("下單"));

        // The moved program stays selected and the order is saved.
        list->setCurrentRow(1);
        // Up swaps the selected entry with the one above it, moves the selection along and saves
        // the new order at once.
        click(dialog, "ButtonUp");
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QString("Second"));
        QCOMPARE(stored().first().fileName, QString("/opt/second/run"));

        // Removing asks first, with No as the default.
        list->setCurrentRow(0);
        // Answering No leaves the list unchanged; the question names the program's file and has No
        // as its default.
        prompter_.answers = {Answer::No};
        click(dialog, "ButtonRemove");
        QCOMPARE(prompter_.questions.last().text, QString("是否移除 Remove /opt/second/run ?"));
        QCOMPARE(prompter_.questions.last().defaultAnswer, Answer::No);
        QCOMPARE(stored().size(), 2);
        // Two removals answered Yes empty the list, after which the stored value is an empty
        // string.
        for (int i = 0; i < 2; ++i) {
            list->setCurrentRow(0);
            prompter_.answers = {Answer::Yes};
            click(dialog, "ButtonRemove");
        }
        QCOMPARE(list->count(), 0);
        QCOMPARE(C_REGISTER::readOneText(config_.setupKey(), "ExternalApp"), QString(""));
    }

    void modesSwitchAndClosingReturnsToRunMode()
    {
        store({{"A", "/opt/a/run", "/opt/a"}, {"B", "/opt/b/run", "/opt/b"}});
        TFormExternalApp dialog(config_, prompter_, launcher_);
        // Run mode hides the setup group and the ordering buttons, shows Run and selects the first
        // program.
        dialog.openIn(TFormExternalApp::Mode::Run);
        QVERIFY(!child<QGroupBox>(dialog, "GroupBoxSetup")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "ButtonUp")->isVisible());
        QVERIFY(child<QPushButton>(dialog, "ButtonRun")->isVisible());
        QCOMPARE(child<QListWidget>(dialog, "ListBoxApp")->currentRow(), 0);

        // The add-function button switches an open dialog to setup mode, and closing the dialog
        // brings it back to run mode.
        click(dialog, "ButtonAddFunction");
        QCOMPARE(dialog.mode(), TFormExternalApp::Mode::Setup);
        QVERIFY(child<QGroupBox>(dialog, "GroupBoxSetup")->isVisible());
        QVERIFY(child<QPushButton>(dialog, "ButtonDown")->isVisible());
        dialog.close();
        QCOMPARE(dialog.mode(), TFormExternalApp::Mode::Run);

        // Reopening a visible dialog switches it to the asked mode.
        dialog.openIn(TFormExternalApp::Mode::Run);
        dialog.openIn(TFormExternalApp::Mode::Setup);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.mode(), TFormExternalApp::Mode::Setup);
        QCOMPARE(dialog.windowTitle(), QString("外部功能(下单) Foreign function"));
        // The title text and the stay-on-top flag are checked as well.
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void runModeStartsTheSelectedProgramInItsFolder()
    {
        // The second entry has an empty folder, so it starts in the folder that holds the program,
        // /opt/b/bin.
        store({{"A", "/opt/a/bin/run", "/srv/a"}, {"B", "/opt/b/bin/run", ""}});
        const QString cwd = QDir::currentPath();
        TFormExternalApp dialog(config_, prompter_, launcher_);
        dialog.openIn(TFormExternalApp::Mode::Run);
        auto* list = child<QListWidget>(dialog, "ListBoxApp");

        // Run starts the current row, and Return on the list starts the newly selected row.
        click(dialog, "ButtonRun");
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(launcher_.starts.size(), 2);
        QCOMPARE(launcher_.starts[0].program, QString("/opt/a/bin/run"));
        QCOMPARE(launcher_.starts[0].workingDirectory, QString("/srv/a"));
        // Programs are started with no arguments.
        QVERIFY(launcher_.starts[0].args.isEmpty());
        QCOMPARE(launcher_.starts[1].program, QString("/opt/b/bin/run"));
        QCOMPARE(launcher_.starts[1].workingDirectory, QString("/opt/b/bin"));
        QVERIFY(prompter_.messages.isEmpty());

        // Setup mode never starts anything, even on a double click.
        dialog.setMode(TFormExternalApp::Mode::Setup);
        const QRect rect = list->visualItemRect(list->item(0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(launcher_.starts.size(), 2);
        // Starting a program in its own folder does not change the test process's current
        // directory.
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void failedStartIsReported()
    {
        store({{"Gone", "/opt/gone/run", "/opt/gone"}});
        TFormExternalApp dialog(config_, prompter_, launcher_);
        dialog.openIn(TFormExternalApp::Mode::Run);
        // The launcher reports a failure with this reason, and the error message must show it
        // together with the program path.
        launcher_.results = {{false, QStringLiteral("execve: No such file or directory")}};
        click(dialog, "ButtonRun");
        QCOMPARE(prompter_.messages.size(), 1);
        QCOMPARE(prompter_.messages[0].icon, PromptIcon::Error);
        QVERIFY(prompter_.messages[0].text.contains("/opt/gone/run"));
        QVERIFY(prompter_.messages[0].text.contains("execve: No such file or directory"));
    }

    void emptyListInRunModeDoesNothing()
    {
        TFormExternalApp dialog(config_, prompter_, launcher_);
        dialog.openIn(TFormExternalApp::Mode::Run);
        // With no programs there is nothing selected, so Run neither starts anything nor prompts.
        click(dialog, "ButtonRun");
        QVERIFY(launcher_.starts.isEmpty());
        QVERIFY(prompter_.messages.isEmpty());
    }

    void toolButtonsUseWhatIsInstalled()
    {
        const QString bin = dir_->filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QFile calc(bin + QStringLiteral("/xcalc"));
        QVERIFY(calc.open(QIODevice::WriteOnly));
        calc.close();
        calc.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // PATH is narrowed to a folder holding only an empty executable named xcalc while the
        // dialog is built, then restored; afterwards notepad and write are disabled while calc
        // starts the file that was found.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        TFormExternalApp dialog(config_, prompter_, launcher_);
        qputenv("PATH", path);

        QVERIFY(!child<QPushButton>(dialog, "ButtonNotepad")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "ButtonWrite")->isEnabled());
        dialog.openIn(TFormExternalApp::Mode::Run);
        click(dialog, "ButtonCalc");
        QCOMPARE(launcher_.starts.size(), 1);
        QCOMPARE(launcher_.starts[0].program, calc.fileName());
        // Tool programs are started in the home folder.
        QCOMPARE(launcher_.starts[0].workingDirectory, QDir::homePath());
    }

    // One real start: a script that records its working directory.
    void realStartRunsInTheProgramsFolder()
    {
        // The comma, space and semicolon in the folder and the space in the script name check that
        // paths reach the process without being split.
        const QString folder = dir_->filePath(QStringLiteral("order, app;1"));
        QVERIFY(QDir().mkpath(folder));
        const QString output = dir_->filePath(QStringLiteral("cwd.txt"));
        QFile script(folder + QStringLiteral("/record cwd.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes to a .part file and then renames it, so the output appears only when
        // complete and the wait below never reads a partial result.
        script.write("#!/bin/sh\npwd > '" + QFile::encodeName(output) + ".part'\nmv '"
                     + QFile::encodeName(output) + ".part' '" + QFile::encodeName(output) + "'\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner));
        store({{"Recorder", script.fileName(), folder}});

        const QString cwd = QDir::currentPath();
        // A real launcher replaces the recording one for this test only.
        QProcessLauncher launcher;
        TFormExternalApp dialog(config_, prompter_, launcher);
        dialog.openIn(TFormExternalApp::Mode::Run);
        click(dialog, "ButtonRun");
        QVERIFY2(prompter_.messages.isEmpty(),
                 qPrintable(prompter_.messages.value(0).text));
        // Starting is asynchronous, so the test waits up to 15 seconds for the output file to
        // appear.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), 15000);
        // The canonical form of the folder is compared, so a temporary folder reached through a
        // link still matches what the script recorded.
        QCOMPARE(readAll(output).trimmed(), QFileInfo(folder).canonicalFilePath());
        QCOMPARE(QDir::currentPath(), cwd);
    }
};

QTEST_MAIN(ExternalProgramsDialogTest)
#include "external_programs_dialog_test.moc"
