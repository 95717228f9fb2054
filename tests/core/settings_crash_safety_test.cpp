// A process killed while it saves settings must leave a whole settings file:
// the last completed save, never a mix of old and new or a cut-off value.
#include "core/settings/c_register.h"
#include "settings_test_fixture.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>

namespace qdx::test {
namespace {

const QString kKey = QStringLiteral("Software\\QDX\\CrashSafety");
// Large enough that writing the file takes many system calls.
constexpr qsizetype kPayloadBytes = 1 << 20;

// One generation of the store: its number at both ends of the group and a
// payload filled with it, so a file cut or mixed anywhere is detectable.
bool saveGeneration(int generation)
{
    C_REGISTER key(kKey, false);
    return key.writeText(QStringLiteral("AGeneration"), QString::number(generation))
        && key.writeBinary(QStringLiteral("Payload"), QByteArray(kPayloadBytes, char('A' + generation % 26)))
        && key.writeText(QStringLiteral("ZGeneration"), QString::number(generation)) && key.flush();
}

// The generation the file on disk holds, or -1 when it is not one whole
// generation. Reads a fresh copy so no in-process cache answers instead.
int generationOnDisk(const QString& storePath, const QString& copyPath)
{
    QFile::remove(copyPath);
    if (!QFile::copy(storePath, copyPath))
        return -1;
    QSettings settings(copyPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return -1;
    settings.beginGroup(QStringLiteral("Software/QDX/CrashSafety"));
    bool firstOk = false;
    bool lastOk = false;
    const int first = settings.value(QStringLiteral("AGeneration")).toString().toInt(&firstOk);
    const int last = settings.value(QStringLiteral("ZGeneration")).toString().toInt(&lastOk);
    const QByteArray payload = settings.value(QStringLiteral("Payload")).toByteArray();
    if (!firstOk || !lastOk || first != last || payload != QByteArray(kPayloadBytes, char('A' + first % 26)))
        return -1;
    return first;
}

// Kills the process as soon as the file's identity, size or time changes,
// or after two seconds.
void killOnFileChange(pid_t process, const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    struct stat before {};
    ::stat(name.constData(), &before);
    timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        struct stat now {};
        ::stat(name.constData(), &now);
        if (now.st_ino != before.st_ino || now.st_size != before.st_size
            || now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
            break;
        timespec clock {};
        ::clock_gettime(CLOCK_MONOTONIC, &clock);
        if (clock.tv_sec - start.tv_sec >= 2)
            break;
    }
    ::kill(process, SIGKILL);
}

using SettingsCrashSafetyTest = SettingsStoreTest;

TEST_F(SettingsCrashSafetyTest, KilledWriterLeavesTheLastCompletedSave)
{
    ASSERT_TRUE(saveGeneration(0));
    const QString copyPath = dir_.filePath(QStringLiteral("copy.ini"));
    ASSERT_EQ(generationOnDisk(storePath(), copyPath), 0);

    int lastReported = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: saves new generations until it is killed, and
            // reports each one once its save has returned.
            ::close(pipeEnds[0]);
            for (int generation = lastReported + 1;; ++generation) {
                if (!saveGeneration(generation))
                    ::_exit(3);
                if (::write(pipeEnds[1], &generation, sizeof generation) != sizeof generation)
                    ::_exit(4);
            }
        }
        ::close(pipeEnds[1]);
        // Let one save complete, then kill the writer the moment the file
        // changes: a writer that rewrites it in place is then caught with
        // the file cut short, an atomic one just after its rename.
        int reported = 0;
        ASSERT_EQ(::read(pipeEnds[0], &reported, sizeof reported), ssize_t(sizeof reported));
        killOnFileChange(child, storePath());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own: " << WEXITSTATUS(status);
        int more = 0;
        while (::read(pipeEnds[0], &more, sizeof more) == ssize_t(sizeof more))
            reported = more;
        ::close(pipeEnds[0]);

        const int onDisk = generationOnDisk(storePath(), copyPath);
        // Whole, and nothing reported as saved was lost; one save may have
        // reached the disk just before its report.
        EXPECT_TRUE(onDisk == reported || onDisk == reported + 1)
            << "on disk " << onDisk << ", last reported " << reported;
        lastReported = std::max(onDisk, reported);
    }
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'\n').toStdString();
}

} // namespace
} // namespace qdx::test
