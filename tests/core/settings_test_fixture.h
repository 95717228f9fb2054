#pragma once
// Each settings test gets its own INI file in a temporary folder and records
// what the store reports instead of logging it.
#include "core/settings/c_register.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdx::test {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        C_REGISTER::setStoreFile(storePath());
        C_REGISTER::setErrorReporter([this](const QString& message) { reports_.append(message); });
    }

    void TearDown() override
    {
        C_REGISTER::setStoreFile(QString());
        C_REGISTER::setErrorReporter({});
    }

    QString storePath() const { return dir_.filePath(QStringLiteral("terminal.ini")); }

    QByteArray fileContents() const
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QStringList reports_;
};

} // namespace qdx::test
