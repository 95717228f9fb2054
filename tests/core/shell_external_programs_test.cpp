/*
 * Checks the list of external programs the terminal can start. Adding a program whose file name is
 * already listed replaces that entry, and moves stop at either end of the list. The list is saved
 * as one "ExternalApp" text value of name,file,folder records separated by ';'. Decoding reads old
 * values, escaped characters and records with parts missing, and it caps the count. Starting a
 * program goes through a process launcher: one that records each start checks the arguments, and
 * QProcessLauncher checks real failures and the environment a started program sees. It also checks
 * the lookup of installed system tools and the one-time unattended password.
 */
#include "core/settings/c_register.h"
#include "core/config/command_line.h"
#include "settings_test_fixture.h"
#include "core/shell/external_programs.h"
#include "core/shell/process_launcher.h"
#include "core/shell/recording_process_launcher.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <ostream>

namespace qdx {
// Readable failures for lists of programs.
static void PrintTo(const EXTERNAL_APP& program, std::ostream* os)
{
    *os << '{' << program.displayName.toStdString() << " | " << program.fileName.toStdString()
        << " | " << program.folder.toStdString() << '}';
}
} // namespace qdx

namespace qdx::test {
namespace {

// The settings key under which the programs are saved and loaded.
const QString kSetupKey = QStringLiteral("Software\\QDX\\Kelv_RBFS\\Setup");

EXTERNAL_APP app(const char* name, const char* file, const char* folder)
{
    // The fields are built from UTF-8 so the Chinese names compare equal to what the store reads
    // back.
    return {QString::fromUtf8(name), QString::fromUtf8(file), QString::fromUtf8(folder)};
}

// Entries are added through add, so a repeated file name collapses exactly as it does in the real
// list.
ExternalAppList listOf(std::initializer_list<EXTERNAL_APP> programs)
{
    ExternalAppList list;
    for (const auto& program : programs)
        list.add(program);
    return list;
}

class ExternalProgramsStoreTest : public SettingsStoreTest {
protected:
    // Reads the raw stored text, so a test can tell an empty value ("") apart from no value at
    // all.
    std::optional<QString> storedValue() const
    {
        return C_REGISTER(kSetupKey, true).readText(QStringLiteral("ExternalApp"));
    }
    // A fresh list loaded from the store shows what the terminal would see after a restart.
    QList<EXTERNAL_APP> reloaded() const
    {
        ExternalAppList list;
        list.load(kSetupKey);
        return list.programs();
    }
};

TEST(ExternalAppListTest, AddingAListedFileNameReplacesThatEntry)
{
    ExternalAppList list = listOf({app("Broker A", "/opt/a/trade", "/opt/a"),
                                   app("Broker B", "/opt/b/trade", "/opt/b")});
    // add returns the entry's index. "/opt/a/trade" is already at 0, so the name and folder are
    // replaced in place and the order is kept.
    EXPECT_EQ(list.add(app("Broker A v2", "/opt/a/trade", "/srv/a")), 0);
    EXPECT_EQ(list.programs(), (QList<EXTERNAL_APP>{app("Broker A v2", "/opt/a/trade", "/srv/a"),
                                                    app("Broker B", "/opt/b/trade", "/opt/b")}));
    // Another file under the same display name is a program of its own.
    EXPECT_EQ(list.add(app("Broker A v2", "/opt/a/trade2", "/opt/a")), 2);
    // The two Broker entries plus the one added with a new file name give 3.
    EXPECT_EQ(list.size(), 3);
}

TEST(ExternalAppListTest, MovesStopAtEitherEnd)
{
    const EXTERNAL_APP a = app("A", "/a", "/"), b = app("B", "/b", "/"), c = app("C", "/c", "/");
    struct MoveCase {
        const char* what;
        bool up;
        int index;
        // The index the moved item has afterwards; for an invalid index it is returned unchanged.
        int expectedIndex;
        QList<EXTERNAL_APP> expected;
    };
    // Moving past an end leaves both the list and the index as they were; -1 and 3 fall outside
    // the list and change nothing.
    const MoveCase cases[] = {
        {"first up", true, 0, 0, {a, b, c}},
        {"last down", false, 2, 2, {a, b, c}},
        {"last up", true, 2, 1, {a, c, b}},
        {"first down", false, 0, 1, {b, a, c}},
        {"none selected", true, -1, -1, {a, b, c}},
        {"past the end", false, 3, 3, {a, b, c}},
    };
    for (const auto& move : cases) {
        SCOPED_TRACE(move.what);
        ExternalAppList list = listOf({a, b, c});
        EXPECT_EQ(move.up ? list.moveUp(move.index) : list.moveDown(move.index),
                  move.expectedIndex);
        EXPECT_EQ(list.programs(), move.expected);
    }
    // With one entry, both directions clamp to index 0.
    ExternalAppList single = listOf({a});
    EXPECT_EQ(single.moveUp(0), 0);
    EXPECT_EQ(single.moveDown(0), 0);
}

TEST_F(ExternalProgramsStoreTest, OrderSurvivesARestartInThePlainFormat)
{
    ExternalAppList list = listOf({app("Alpha", "/opt/alpha/run", "/opt/alpha"),
                                   app("期貨下單", "/home/u/期貨/下單", "/home/u/期貨"),
                                   app("Gamma", "/usr/bin/gamma", "/tmp")});
    // Gamma moves above the Chinese entry, so the saved order is Alpha, Gamma and then the Chinese
    // entry.
    list.moveUp(2);
    ASSERT_TRUE(list.save(kSetupKey));
    // Without special characters the value is exactly the traditional layout.
    EXPECT_EQ(storedValue(),
              QStringLiteral("Alpha,/opt/alpha/run,/opt/alpha;Gamma,/usr/bin/gamma,/tmp;"
                             "期貨下單,/home/u/期貨/下單,/home/u/期貨;"));
    EXPECT_EQ(reloaded(), list.programs());
}

TEST_F(ExternalProgramsStoreTest, CommasSemicolonsAndBackslashesRoundTrip)
{
    // Each field holds a separator, a backslash or a % sequence, which encoding has to protect so
    // the record layout stays readable.
    const ExternalAppList list = listOf({
        app("Broker, Inc.", "/opt/b,c/run;now", "/opt/b,c"),
        app("a;b", "/x/y\\z", "C:\\Apps\\"),
        app("\\,;", "/p/\\\\server", "/p/;"),
        app("plain", "/opt/plain", "/opt"),
        app("%s,%s,%s;", "/opt/100%/run", "/opt/100%"),
    });
    ASSERT_TRUE(list.save(kSetupKey));
    EXPECT_EQ(reloaded(), list.programs());
    // The same round trip is checked without the store, straight through encode and decode.
    EXPECT_EQ(ExternalAppList::decode(list.encode()), list.programs());
}

TEST_F(ExternalProgramsStoreTest, RemovingTheOnlyProgramStoresAnEmptyValue)
{
    ExternalAppList list = listOf({app("Only", "/opt/only", "/opt")});
    ASSERT_TRUE(list.save(kSetupKey));
    ASSERT_TRUE(list.remove(0));
    // Removing from an index that no longer exists returns false.
    EXPECT_FALSE(list.remove(0));
    ASSERT_TRUE(list.save(kSetupKey));
    // Saving an empty list writes an empty value, so the old list cannot come back on reload.
    EXPECT_EQ(storedValue(), QString(""));
    EXPECT_TRUE(reloaded().isEmpty());
}

TEST_F(ExternalProgramsStoreTest, AbsentValueGivesAnEmptyList)
{
    EXPECT_TRUE(reloaded().isEmpty());
}

TEST(ExternalAppListTest, ReadsValuesOfTheTraditionalFormat)
{
    struct DecodeCase {
        const char* value;
        QList<EXTERNAL_APP> expected;
    };
    const DecodeCase cases[] = {
        {"", {}},
        {"Order,/opt/o/run,/opt/o;Quote,/opt/q/q,/opt/q;",
         {app("Order", "/opt/o/run", "/opt/o"), app("Quote", "/opt/q/q", "/opt/q")}},
        // The last ';' missing, and a record without its folder.
        {"Order,/opt/o/run,/opt/o;Quote,/opt/q/q",
         {app("Order", "/opt/o/run", "/opt/o"), app("Quote", "/opt/q/q", "")}},
        // Empty records and records without a file name cannot be started.
        {";;Name only;,,/tmp;Order,/opt/o/run,/opt/o;", {app("Order", "/opt/o/run", "/opt/o")}},
        // A backslash before anything else is literal, as in old Windows paths.
        {"Old,C:\\Apps\\x.exe,C:\\Apps;", {app("Old", "C:\\Apps\\x.exe", "C:\\Apps")}},
        // An unescaped comma in the folder stays in the folder.
        {"Order,/opt/o/run,/opt/a,b;", {app("Order", "/opt/o/run", "/opt/a,b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ExternalAppList::decode(QString::fromUtf8(c.value)), c.expected);
    }
}

TEST(ExternalAppListTest, StoredListIsCapped)
{
    QString value;
    // Builds kMaxPrograms + 10 valid records; arg(i) fills both %1 markers, for example
    // "P3,/opt/p3,/opt;".
    for (int i = 0; i < ExternalAppList::kMaxPrograms + 10; ++i)
        value += QStringLiteral("P%1,/opt/p%1,/opt;").arg(i);
    // Only kMaxPrograms records are kept, however many the value holds.
    EXPECT_EQ(ExternalAppList::decode(value).size(), ExternalAppList::kMaxPrograms);
}

TEST(ExternalAppLaunchTest, ProgramsStartInTheirOwnFolderWithoutAShell)
{
    struct LaunchCase {
        EXTERNAL_APP program;
        QString workingDirectory;
        bool throughGio;
    };
    const QString home = QDir::homePath();
    // The folder is used as it is, or the file's own folder when empty, or is resolved against
    // that folder when relative (/opt/a/bin plus ../data gives /opt/a/data). A bare name with no
    // folder starts in the home folder. A .desktop file is opened by "gio launch".
    const LaunchCase cases[] = {
        {app("Set", "/opt/a/bin/trade", "/srv/work"), "/srv/work", false},
        {app("Unset", "/opt/a/bin/trade", ""), "/opt/a/bin", false},
        {app("Relative", "/opt/a/bin/trade", "../data"), "/opt/a/data", false},
        {app("On PATH", "trade", ""), home, false},
        {app("Shortcut", "/home/u/Desktop/Order.desktop", "/home/u"), "/home/u", true},
        {app("Metacharacters", "/opt/x; rm -rf ~/$(id)", "/opt"), "/opt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.displayName.toStdString());
        RecordingProcessLauncher launcher;
        QString error;
        EXPECT_TRUE(startExternalApp(launcher, c.program, &error));
        ASSERT_EQ(launcher.starts.size(), 1);
        const auto& start = launcher.starts.first();
        EXPECT_EQ(start.workingDirectory, c.workingDirectory);
        if (c.throughGio) {
            EXPECT_TRUE(start.program.endsWith(QStringLiteral("gio")));
            EXPECT_EQ(start.args, (QStringList{"launch", c.program.fileName}));
        } else {
            EXPECT_EQ(start.program, c.program.fileName);
            EXPECT_TRUE(start.args.isEmpty());
        }
    }
}

TEST(ExternalAppLaunchTest, RealLauncherReportsWhyAStartFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessLauncher launcher;
    QString error;
    // Three kinds of failure, a missing program, a missing working folder and a file that cannot
    // be run, each have to leave an error message.
    EXPECT_FALSE(launcher.startDetached(dir.filePath("missing-program"), {}, dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());

    // An existing program in a folder that is gone.
    error.clear();
    EXPECT_FALSE(launcher.startDetached(QStringLiteral("/bin/true"), {}, dir.filePath("gone"),
                                        &error));
    EXPECT_FALSE(error.isEmpty());

    // A file that is not executable.
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a program\n");
    text.close();
    error.clear();
    EXPECT_FALSE(launcher.startDetached(text.fileName(), {}, dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value)
    {
        // Saves whether the variable existed as well as its value, because qgetenv returns empty
        // both for unset and for set to "".
        saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Restoring in reverse order means a name set twice ends with its value from before the
        // first set.
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> saved_;
};

// The environment a program really started by QProcessLauncher sees.
QProcessEnvironment environmentOfStartedProgram()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString out = dir.filePath("env.txt");
    QProcessLauncher launcher;
    QString error;
    // Written under another name and renamed, so a half-written file is never read.
    if (!launcher.startDetached(QStringLiteral("/bin/sh"),
                                {"-c", R"(env > "$1.part" && mv "$1.part" "$1")", "sh", out},
                                dir.path(), &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // Waits up to 500 × 10 ms = 5 s. The rename makes the file appear only once it is complete.
    for (int i = 0; i < 500 && !QFile::exists(out); ++i)
        QThread::msleep(10);
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the started program wrote no environment";
        return {};
    }
    QProcessEnvironment seen;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Each line splits at its first '=', so values may contain '=', and eq > 0 skips empty
        // lines.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            seen.insert(QString::fromLocal8Bit(line.left(eq)), QString::fromLocal8Bit(line.mid(eq + 1)));
    }
    return seen;
}

TEST(ExternalAppLaunchTest, StartedProgramsNeverSeeTheTerminalsOwnVariables)
{
    ScopedEnvironment env;
    // Variables starting with QDX_ or qdx_ must vanish, while one with QDX only inside its name
    // stays.
    env.set("QDX_PASSWORD", "hunter2");
    env.set("QDX_SETTINGS_FILE", "/tmp/qdx-settings.ini");
    env.set("qdx_lower_case", "x");
    env.set("LANG", "zh_TW.UTF-8");
    env.set("NOT_QDX_VARIABLE", "kept");

    const QProcessEnvironment seen = environmentOfStartedProgram();
    EXPECT_FALSE(seen.contains("QDX_PASSWORD"));
    EXPECT_FALSE(seen.contains("QDX_SETTINGS_FILE"));
    EXPECT_FALSE(seen.contains("qdx_lower_case"));
    // Everything else a program needs passes unchanged.
    EXPECT_EQ(seen.value("LANG"), "zh_TW.UTF-8");
    EXPECT_EQ(seen.value("NOT_QDX_VARIABLE"), "kept");
    EXPECT_EQ(seen.value("PATH"), qEnvironmentVariable("PATH"));
    EXPECT_EQ(seen.value("HOME"), qEnvironmentVariable("HOME"));
}

TEST(ExternalAppLaunchTest, UnattendedPasswordLeavesTheEnvironmentWhenTaken)
{
    ScopedEnvironment env;
    env.set("QDX_PASSWORD", "p\xc3\xa4ss word");
    // The UTF-8 bytes c3 a4 decode to 'ä', and the variable is unset as it is read.
    EXPECT_EQ(takeUnattendedPassword(), QString::fromUtf8("p\xc3\xa4ss word"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QDX_PASSWORD"));
    // Taken once: a second read finds nothing left behind.
    EXPECT_TRUE(takeUnattendedPassword().isEmpty());
}

TEST(ExternalAppToolsTest, FirstInstalledCandidateIsUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto makeExecutable = [&](const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // A candidate counts only if its file is executable, so the owner execute bit is set here.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                            | QFileDevice::ExeOwner);
    };
    makeExecutable("xcalc");
    makeExecutable("kcalc");
    makeExecutable("mousepad");
    makeExecutable("libreoffice");
    // Present but not executable: not a candidate.
    QFile plain(dir.filePath("gedit"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    const QStringList paths{dir.path()};
    const auto calc = findSystemTool(SystemTool::Calculator, paths);
    ASSERT_TRUE(calc.has_value());
    // kcalc is chosen although xcalc is also present, which shows that the tools' own order
    // decides.
    EXPECT_EQ(calc->program, dir.filePath("kcalc"));
    EXPECT_EQ(calc->workingDirectory, QDir::homePath());
    const auto editor = findSystemTool(SystemTool::TextEditor, paths);
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(editor->program, dir.filePath("mousepad"));
    const auto writer = findSystemTool(SystemTool::WordProcessor, paths);
    ASSERT_TRUE(writer.has_value());
    // The word processor is started with its writer argument.
    EXPECT_EQ(writer->args, (QStringList{"--writer"}));

    QTemporaryDir empty;
    // When no candidate is installed, the result is empty.
    EXPECT_FALSE(findSystemTool(SystemTool::WordProcessor, {empty.path()}).has_value());
}

} // namespace
} // namespace qdx::test
