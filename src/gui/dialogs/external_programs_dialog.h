#pragma once
// The external programs dialog: keeps the user's list of order-entry programs
// and starts the chosen one, plus the desktop calculator, text editor and word
// processor. Setup mode edits the list; run mode only starts programs.
#include "core/config/app_config.h"
#include "core/shell/external_programs.h"

#include <QDialog>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qdx {

class Prompter;
class ProcessLauncher;

class TFormExternalApp : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Setup, Run };

    // Asks for a program file: (parent, caption, start folder, filters) -> the
    // chosen path, empty when cancelled.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&,
                                              const QString&)>;

    // Loads the list from the settings store.
    TFormExternalApp(const AppConfig& config, Prompter& prompter, ProcessLauncher& launcher,
                     QWidget* parent = nullptr);

    // Shows the dialog in a mode; a visible dialog is closed and reopened.
    void openIn(Mode mode);
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    // Replaces the file dialog of Browse (tests supply a path).
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    const ExternalAppList& programs() const { return list_; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(int selectRow);
    void fillFields(int row);
    void clearFields();
    void save();

    void onBrowse();
    void onAdd();
    void onRemove();
    void onMove(bool up);
    void onRun();
    void onTool(const std::optional<LaunchCommand>& tool);
    void reportStartFailure(const QString& what, const QString& error);

    const AppConfig& config_;
    Prompter& prompter_;
    ProcessLauncher& launcher_;
    FileChooser chooseFile_;
    ExternalAppList list_;
    Mode mode_ = Mode::Run;

    std::optional<LaunchCommand> calculator_;
    std::optional<LaunchCommand> textEditor_;
    std::optional<LaunchCommand> wordProcessor_;

    QGroupBox* setupGroup_;
    QGroupBox* runGroup_;
    QLineEdit* editName_;
    QLineEdit* editDir_;
    QLineEdit* editFile_;
    QListWidget* listBox_;
    QPushButton* buttonUp_;
    QPushButton* buttonDown_;
    QPushButton* buttonRun_;
};

} // namespace qdx
