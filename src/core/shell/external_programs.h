#pragma once
// The user's list of external programs (the broker's order-entry programs and
// the like) and how one of them is started.
//
// The list is stored in the text value ExternalApp of appKey\Setup as
// "name,file,folder;" per program, in list order. A field containing ',', ';'
// or '\' is written with those characters escaped ("\," "\;" "\\"); a list
// without them is written in the plain form, which older readers understand.
// Reading accepts both: a backslash escapes only the three special characters
// and is literal before anything else.
//
// The stored list is executed, which is why the settings store is private to
// the user (mode 0600).
#include "core/shell/process_launcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

struct EXTERNAL_APP {
    QString displayName;   // caption in the list
    QString fileName;      // full path of the executable or .desktop shortcut
    QString folder;        // working directory when it is started

    friend bool operator==(const EXTERNAL_APP&, const EXTERNAL_APP&) = default;
};

// What starting a program amounts to: a program file, its arguments and the
// directory it runs in.
struct LaunchCommand {
    QString program;
    QStringList args;
    QString workingDirectory;
};

class ExternalAppList {
public:
    static constexpr const char* kValueName = "ExternalApp";
    // Stored lists longer than this are cut when read.
    static constexpr int kMaxPrograms = 500;

    const QList<EXTERNAL_APP>& programs() const { return programs_; }
    int size() const { return int(programs_.size()); }
    bool isEmpty() const { return programs_.isEmpty(); }
    const EXTERNAL_APP& at(int index) const { return programs_.at(index); }

    // Index of the program with this file name, -1 when not listed.
    int indexOfFile(const QString& fileName) const;

    // Replaces the program with the same file name, else appends; returns its
    // index.
    int add(const EXTERNAL_APP& program);
    // False when index is out of range.
    bool remove(int index);
    // Move one place towards the top or the bottom; returns the program's index
    // afterwards (unchanged at either end or when index is out of range).
    int moveUp(int index);
    int moveDown(int index);

    void clear() { programs_.clear(); }

    // The stored text value and back.
    QString encode() const;
    static QList<EXTERNAL_APP> decode(const QString& value);

    // Reads ExternalApp under setupKey (appKey + "\Setup"); an absent value or
    // store gives an empty list.
    void load(const QString& setupKey);
    // Writes the whole list; an empty list is stored as an empty value. False
    // when the store could not be written.
    bool save(const QString& setupKey) const;

private:
    QList<EXTERNAL_APP> programs_;
};

// The stored folder when one is given, otherwise the folder of the program's
// file.
QString workingDirectoryFor(const EXTERNAL_APP& program);

// How a listed program is started: an executable directly; a .desktop
// shortcut through "gio launch", which reads the shortcut's own command line.
// In both cases the file name is passed as one argument, never to a shell.
LaunchCommand launchCommandFor(const EXTERNAL_APP& program);

// Starts a listed program through launcher. False with the launcher's reason
// in *error when it could not start.
bool startExternalApp(ProcessLauncher& launcher, const EXTERNAL_APP& program, QString* error);

// The desktop tools offered beside the list, and the counterpart found on the
// search path (PATH when searchPaths is empty); nothing when none is installed.
enum class SystemTool { Calculator, TextEditor, WordProcessor };
std::optional<LaunchCommand> findSystemTool(SystemTool tool,
                                            const QStringList& searchPaths = {});

} // namespace qdx
