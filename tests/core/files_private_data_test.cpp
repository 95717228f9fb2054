// On a shared machine the work directory and what is written into it belong
// to the user alone, whatever the umask says.
#include "core/config/private_directory.h"
#include "core/config/work_directory.h"
#include "core/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qdx;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

// Runs with a permissive umask so the test shows rights set on purpose.
class PrivateDataTest : public ::testing::Test {
protected:
    void SetUp() override { previousMask_ = ::umask(022); }
    void TearDown() override { ::umask(previousMask_); }
    QTemporaryDir root_;

private:
    mode_t previousMask_ = 022;
};

} // namespace

TEST_F(PrivateDataTest, CreatedWorkDirectoryAndItsParentsAreOwnerOnly)
{
    const QString work = QDir(root_.path()).filePath("qdx/QDXDC_CN");
    ASSERT_TRUE(ensureWorkDir(work));
    EXPECT_EQ(modeOf(work), 0700u);
    EXPECT_EQ(modeOf(QDir(root_.path()).filePath("qdx")), 0700u);
}

TEST_F(PrivateDataTest, ExistingFoldersKeepTheirRights)
{
    const QString chosen = QDir(root_.path()).filePath("chosen");
    ASSERT_TRUE(QDir().mkdir(chosen));
    ::chmod(QFile::encodeName(chosen).constData(), 0755);
    ASSERT_TRUE(ensureWorkDir(chosen));
    EXPECT_EQ(modeOf(chosen), 0755u);
}

TEST_F(PrivateDataTest, FilesAndTheirNewFoldersAreOwnerOnlyEvenWhenReplacingAnOpenFile)
{
    const QString path = QDir(root_.path()).filePath("DAY/0SH600000");
    ASSERT_TRUE(writeFileAtomically(path, "bars", true));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(QDir(root_.path()).filePath("DAY")), 0700u);

    // A file an older build left readable to others is replaced owner-only.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_TRUE(writeFileAtomically(path, "newer bars", true));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(PrivateDataTest, AFileInTheWayIsNotAFolder)
{
    const QString blocked = QDir(root_.path()).filePath("file");
    ASSERT_TRUE(writeFileAtomically(blocked, "x"));
    EXPECT_FALSE(makePrivatePath(QDir(blocked).filePath("below")));
}
