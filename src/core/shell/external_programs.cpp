/*
 * Keeps the ordered list of external programs, converts it to and from the escaped
 * "name,file,folder;" text stored under the setup key, and turns an entry into a LaunchCommand.
 * decode() scans character by character, cutting fields at ',' and records at ';', and hands each
 * record to appendRecord(), which pads or merges fields and applies the length cap. The editing
 * methods work on indexes into the in-memory list, and add() uses the file name as a program's
 * identity. findSystemTool picks the first installed program from a fixed candidate list for each
 * tool.
 */
#include "core/shell/external_programs.h"

#include "core/settings/c_register.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace qdx {

namespace {

Q_LOGGING_CATEGORY(lcExternal, "qdx.external")

bool isSpecial(QChar c)
{
    // These are the only characters the encoding escapes.
    return c == u',' || c == u';' || c == u'\\';
}

void appendEscaped(QString& out, const QString& field)
{
    for (const QChar c : field) {
        if (isSpecial(c))
            out += u'\\';
        out += c;
    }
}

// One "name,file,folder" record. Fields past the third can only come from an
// unescaped ',' in the folder written by an older writer; they are kept in the
// folder rather than dropped. A record without a file name cannot be started
// and is skipped.
void appendRecord(QList<EXTERNAL_APP>& out, QStringList& fields)
{
    // e.g. fields "A", "b", "/x", "y" become "A", "b", "/x,y".
    if (fields.size() > 3) {
        fields[2] = fields.mid(2).join(u',');
        fields.resize(3);
    }
    while (fields.size() < 3)
        fields.append(QString());
    // The cap applies only when reading; add() can grow the list past it.
    if (!fields[1].isEmpty() && out.size() < ExternalAppList::kMaxPrograms)
        out.append({fields[0], fields[1], fields[2]});
    // Emptied here so the caller's buffer starts the next record clean.
    fields.clear();
}

} // namespace

int ExternalAppList::indexOfFile(const QString& fileName) const
{
    // A linear scan with exact, case-sensitive comparison.
    for (int i = 0; i < size(); ++i) {
        if (programs_[i].fileName == fileName)
            return i;
    }
    return -1;
}

int ExternalAppList::add(const EXTERNAL_APP& program)
{
    const int index = indexOfFile(program.fileName);
    if (index >= 0) {
        // The program is replaced in place, so it keeps its position in the list.
        programs_[index] = program;
        return index;
    }
    programs_.append(program);
    return size() - 1;
}

bool ExternalAppList::remove(int index)
{
    if (index < 0 || index >= size())
        return false;
    programs_.removeAt(index);
    return true;
}

int ExternalAppList::moveUp(int index)
{
    // Index 0 or an out-of-range index is returned unchanged.
    if (index <= 0 || index >= size())
        return index;
    programs_.swapItemsAt(index, index - 1);
    return index - 1;
}

int ExternalAppList::moveDown(int index)
{
    // On an empty list size()-1 is -1, so every index is returned unchanged.
    if (index < 0 || index >= size() - 1)
        return index;
    programs_.swapItemsAt(index, index + 1);
    return index + 1;
}

QString ExternalAppList::encode() const
{
    QString out;
    for (const auto& program : programs_) {
        appendEscaped(out, program.displayName);
        out += u',';
        appendEscaped(out, program.fileName);
        out += u',';
        appendEscaped(out, program.folder);
        // Every record ends in ';', the last one included, so an empty list encodes as an empty
        // string.
        out += u';';
    }
    return out;
}

QList<EXTERNAL_APP> ExternalAppList::decode(const QString& value)
{
    QList<EXTERNAL_APP> out;
    QStringList fields;
    QString field;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        // A backslash takes the next character literally only when that character is special.
        // Elsewhere it stays, e.g. "C:\x" keeps its backslash, as does a trailing one.
        if (c == u'\\' && i + 1 < n && isSpecial(value[i + 1])) {
            field += value[++i];
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else if (c == u';') {
            fields.append(field);
            field.clear();
            appendRecord(out, fields);
        } else {
            field += c;
        }
    }
    // The last record may lack its ';'.
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields.append(field);
        appendRecord(out, fields);
    }
    return out;
}

void ExternalAppList::load(const QString& setupKey)
{
    const C_REGISTER key(setupKey, true);
    // An absent value decodes from an empty string to an empty list.
    programs_ = decode(key.readText(QString::fromLatin1(kValueName)).value_or(QString()));
}

bool ExternalAppList::save(const QString& setupKey) const
{
    C_REGISTER key(setupKey, false);
    // flush() is tried only after writeText succeeds.
    const bool ok = key.writeText(QString::fromLatin1(kValueName), encode()) && key.flush();
    if (!ok)
        qCWarning(lcExternal) << "the list of external programs could not be saved";
    return ok;
}

QString workingDirectoryFor(const EXTERNAL_APP& program)
{
    // Never the terminal's own current directory: a bare program name found
    // on PATH runs in the home folder.
    const QFileInfo file(program.fileName);
    // e.g. "/opt/a/run" gives base "/opt/a"; folder "logs" then gives "/opt/a/logs", and "../b" is
    // cleaned to "/opt/b". A relative file name uses the home folder as its base.
    const QString base = file.isAbsolute() ? file.absolutePath() : QDir::homePath();
    if (program.folder.isEmpty())
        return base;
    if (QDir::isAbsolutePath(program.folder))
        return program.folder;
    return QDir::cleanPath(QDir(base).filePath(program.folder));
}

LaunchCommand launchCommandFor(const EXTERNAL_APP& program)
{
    LaunchCommand command;
    command.workingDirectory = workingDirectoryFor(program);
    if (program.fileName.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        // When gio is not found, the bare name is passed on and the launcher reports the failure.
        command.program = gio.isEmpty() ? QStringLiteral("gio") : gio;
        command.args = {QStringLiteral("launch"), program.fileName};
    } else {
        // Started directly with no arguments.
        command.program = program.fileName;
    }
    return command;
}

bool startExternalApp(ProcessLauncher& launcher, const EXTERNAL_APP& program, QString* error)
{
    const LaunchCommand command = launchCommandFor(program);
    return launcher.startDetached(command.program, command.args, command.workingDirectory, error);
}

std::optional<LaunchCommand> findSystemTool(SystemTool tool, const QStringList& searchPaths)
{
    struct Candidate {
        const char* name;
        QStringList args;
    };
    QList<Candidate> candidates;
    switch (tool) {
    case SystemTool::Calculator:
        candidates = {{"gnome-calculator", {}}, {"kcalc", {}}, {"galculator", {}},
                      {"mate-calc", {}}, {"qalculate-gtk", {}}, {"xcalc", {}}};
        break;
    case SystemTool::TextEditor:
        candidates = {{"gnome-text-editor", {}}, {"gedit", {}}, {"kate", {}}, {"kwrite", {}},
                      {"mousepad", {}}, {"xed", {}}, {"pluma", {}}, {"featherpad", {}},
                      {"leafpad", {}}};
        break;
    case SystemTool::WordProcessor:
        candidates = {{"libreoffice", {QStringLiteral("--writer")}}, {"lowriter", {}},
                      {"abiword", {}}, {"calligrawords", {}}};
        break;
    }
    // The first candidate found, in list order, wins. An empty searchPaths makes findExecutable
    // search PATH.
    for (const auto& candidate : candidates) {
        const QString path =
            QStandardPaths::findExecutable(QString::fromLatin1(candidate.name), searchPaths);
        if (!path.isEmpty())
            return LaunchCommand{path, candidate.args, QDir::homePath()};
    }
    return std::nullopt;
}

} // namespace qdx
