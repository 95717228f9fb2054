#pragma once
// A throwaway profile for a terminal the end-to-end tests start: its settings,
// data and runtime folders live in one temporary folder, and it runs
// offscreen with the demo account's password handed over as for an
// unattended login.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace qdx::e2e {

// The agreement accepted at an earlier run, nothing else.
inline constexpr char kAgreedSettings[] = "[Software]\nQDX\\Kelv_RBFS\\Contract=1\n";

// Creates the profile's folders (the runtime folder private, as the
// terminal requires) and writes its settings file.
inline void writeTerminalProfile(const QTemporaryDir& home, const QByteArray& settings = kAgreedSettings)
{
    QDir().mkpath(home.filePath("config/qdx"));
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(home.filePath("config/qdx/terminal.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(settings);
}

// The environment of a terminal on that profile.
inline QProcessEnvironment terminalEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("QDX_PASSWORD", "demo");
    return env;
}

} // namespace qdx::e2e
