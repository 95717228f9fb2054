/*
 * Keeps a list of external programs, loaded from and saved to the settings under
 * config_.setupKey(), shows it in a list box and starts the chosen entry through the
 * ProcessLauncher. Setup mode shows the edit fields and the move buttons and hides Run. Run mode
 * hides them, and Enter, a double-click or Run starts the selected entry. Every add, remove or
 * move rebuilds the list box with showList and saves at once. Selecting a row copies that entry
 * into the fields through fillFields, and a hide caused by the application puts the dialog back in
 * run mode.
 */
#include "gui/dialogs/external_programs_dialog.h"

#include "gui/app/prompter.h"
#include "core/shell/process_launcher.h"
#include "core/text/text_mode.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qdx {

namespace {

// China-region field labels are always Simplified; elsewhere they follow the
// script.
QString regional(const AppConfig& config, const char* traditional, const char* simplified)
{
    // For Region::China the Simplified text is decoded from UTF-8 directly; every other region
    // lets textFor pick by the current script.
    return config.region == Region::China ? QString::fromUtf8(simplified)
                                          : textFor(traditional, simplified);
}

// No button is a default button: Enter in the list runs a program only in run
// mode, and Enter in a field must not press Browse or Remove.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = QString())
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A QPushButton inside a QDialog is auto-default unless told otherwise, so both flags are
    // cleared on every button made here.
    button->setAutoDefault(false);
    button->setDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Adapts the static file dialog to the FileChooser signature; an empty string means the user
// cancelled.
QString defaultChooseFile(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filters)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filters);
}

} // namespace

TFormExternalApp::TFormExternalApp(const AppConfig& config, Prompter& prompter,
                                   ProcessLauncher& launcher, QWidget* parent)
    : QDialog(parent), config_(config), prompter_(prompter), launcher_(launcher),
      chooseFile_(defaultChooseFile)
{
    setObjectName(QStringLiteral("TFormExternalApp"));
    setWindowTitle(textFor("外部功能(下單) Foreign function", "外部功能(下单) Foreign function"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);

    setupGroup_ = new QGroupBox(textFor("程序管理 Setup (新增,或修改,完成後請按 '加入' 鍵)",
                                        "程序管理 Setup (新增,或修改,完成后请按 '加入' 键)"),
                                this);
    setupGroup_->setObjectName(QStringLiteral("GroupBoxSetup"));
    editName_ = makeEdit(setupGroup_, "EditName");
    editDir_ = makeEdit(setupGroup_, "EditDir");
    editFile_ = makeEdit(setupGroup_, "EditFile");
    auto* fields = new QFormLayout;
    fields->addRow(regional(config, "顯示名稱 Title", "显示名称 Title"), editName_);
    fields->addRow(regional(config, "執行文件位置 File Dir", "执行文件位置 File Dir"), editDir_);
    fields->addRow(regional(config, "執行文件位置與名稱 File name", "执行文件位置与名称 File name"),
                   editFile_);
    auto* browse = makeButton(setupGroup_, "ButtonBrowse", QStringLiteral("增加新程序 Browse"));
    auto* add = makeButton(setupGroup_, "ButtonAdd", QStringLiteral("加入"),
                           QStringLiteral("加入 Add"));
    auto* remove = makeButton(setupGroup_, "ButtonRemove", QStringLiteral("移除"),
                              QStringLiteral("移除 Remove"));
    auto* setupButtons = new QHBoxLayout;
    setupButtons->addWidget(browse);
    setupButtons->addStretch();
    setupButtons->addWidget(add);
    setupButtons->addWidget(remove);
    auto* setupLayout = new QVBoxLayout(setupGroup_);
    setupLayout->addLayout(fields);
    setupLayout->addLayout(setupButtons);

    runGroup_ = new QGroupBox(textFor("程序執行 Execute", "程序执行 Execute"), this);
    runGroup_->setObjectName(QStringLiteral("GroupBoxRun"));
    listBox_ = new QListWidget(runGroup_);
    listBox_->setObjectName(QStringLiteral("ListBoxApp"));
    QFont listFont = listBox_->font();
    listFont.setPointSize(13);
    listBox_->setFont(listFont);
    listBox_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key presses on the list pass through eventFilter first, so Enter can start a program instead
    // of reaching the dialog.
    listBox_->installEventFilter(this);
    buttonUp_ = makeButton(runGroup_, "ButtonUp", QStringLiteral("▲"),
                           textFor("上移 Up", "上移 Up"));
    buttonDown_ = makeButton(runGroup_, "ButtonDown", QStringLiteral("▼"),
                             textFor("下移 Down", "下移 Down"));
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addWidget(buttonUp_);
    moveButtons->addWidget(buttonDown_);
    moveButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(listBox_, 1);
    listRow->addLayout(moveButtons);

    auto* help = new QLabel(
        textFor("    用戶先下載所需交易系統，安裝完成後，點擊“加”，選擇“增加新程序”按鈕，"
                "選定交易系統軟件，選擇“加入”按鈕後，即可植入至決策系統平臺。"
                "后續可根據決策指令直接點擊下單，調用交易系統進入下單環節。",
                "    用户先下载所需交易系统，安装完成后，点击“加”，选择“增加新程序”按钮，"
                "选定交易系统软件，选择“加入”按钮后，即可植入至决策系统平台。"
                "后续可根据决策指令直接点击下单，调用交易系统进入下单环节。"),
        runGroup_);
    help->setObjectName(QStringLiteral("LabelHelp"));
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    QFont helpFont = help->font();
    helpFont.setPointSize(11);
    help->setFont(helpFont);

    // Each system tool is looked up once here; a tool that is not found leaves its optional empty,
    // and its button is disabled below.
    calculator_ = findSystemTool(SystemTool::Calculator);
    textEditor_ = findSystemTool(SystemTool::TextEditor);
    wordProcessor_ = findSystemTool(SystemTool::WordProcessor);
    auto* calc = makeButton(runGroup_, "ButtonCalc", textFor("計算機 Calc", "计算机 Calc"));
    auto* notepad = makeButton(runGroup_, "ButtonNotepad",
                               textFor("記事本 Notepad", "记事本 Notepad"));
    auto* write = makeButton(runGroup_, "ButtonWrite", textFor("寫字版 WordPad", "写字版 WordPad"));
    calc->setEnabled(calculator_.has_value());
    notepad->setEnabled(textEditor_.has_value());
    write->setEnabled(wordProcessor_.has_value());
    auto* addFunction = makeButton(runGroup_, "ButtonAddFunction",
                                   textFor("加入外部(下單)程序 AddFunction",
                                           "加入外部(下单)程序 AddFunction"));
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(calc);
    toolRow->addWidget(notepad);
    toolRow->addWidget(write);
    toolRow->addStretch();
    toolRow->addWidget(addFunction);

    auto* runLayout = new QVBoxLayout(runGroup_);
    runLayout->addLayout(listRow);
    runLayout->addWidget(help);
    runLayout->addLayout(toolRow);

    buttonRun_ = makeButton(this, "ButtonRun", textFor("執行 Yes", "执行 Yes"));
    auto* runRow = new QHBoxLayout;
    runRow->addStretch();
    runRow->addWidget(buttonRun_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setupGroup_);
    layout->addWidget(runGroup_);
    layout->addLayout(runRow);
    // A dialog border: the size follows the visible groups and is not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse, &QPushButton::clicked, this, &TFormExternalApp::onBrowse);
    connect(add, &QPushButton::clicked, this, &TFormExternalApp::onAdd);
    connect(remove, &QPushButton::clicked, this, &TFormExternalApp::onRemove);
    connect(buttonUp_, &QPushButton::clicked, this, [this] { onMove(true); });
    connect(buttonDown_, &QPushButton::clicked, this, [this] { onMove(false); });
    connect(buttonRun_, &QPushButton::clicked, this, &TFormExternalApp::onRun);
    // A double-click reaches onRun in both modes; onRun itself does nothing outside run mode.
    connect(listBox_, &QListWidget::itemDoubleClicked, this, &TFormExternalApp::onRun);
    connect(listBox_, &QListWidget::currentRowChanged, this, &TFormExternalApp::fillFields);
    // Clicking the row that is already current emits no currentRowChanged, so this refills the
    // fields from the stored entry after the user has edited them.
    connect(listBox_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fillFields(listBox_->row(item)); });
    connect(calc, &QPushButton::clicked, this, [this] { onTool(calculator_); });
    connect(notepad, &QPushButton::clicked, this, [this] { onTool(textEditor_); });
    connect(write, &QPushButton::clicked, this, [this] { onTool(wordProcessor_); });
    // The AddFunction button toggles between the two modes.
    connect(addFunction, &QPushButton::clicked, this,
            [this] { setMode(mode_ == Mode::Setup ? Mode::Run : Mode::Setup); });

    list_.load(config_.setupKey());
    // The box is filled with no selection and signals blocked, so the fields stay empty here.
    showList(-1);
    // In run mode the first row is selected when the list has entries; that change is not
    // signal-blocked, so fillFields copies the first entry into the fields.
    setMode(Mode::Run);
}

void TFormExternalApp::openIn(Mode mode)
{
    // close() raises a non-spontaneous hide, and hideEvent resets the mode to Run, so the
    // requested mode must be set after closing or a Setup request would be lost.
    if (isVisible())
        close();
    setMode(mode);
    show();
    // Brings an already open window to the front and gives it focus.
    raise();
    activateWindow();
}

void TFormExternalApp::setMode(Mode mode)
{
    mode_ = mode;
    const bool setup = mode == Mode::Setup;
    setupGroup_->setVisible(setup);
    buttonUp_->setVisible(setup);
    buttonDown_->setVisible(setup);
    buttonRun_->setVisible(!setup);
    // Entering run mode selects the first row and focuses the list, so a single Enter starts it.
    // With an empty list the current row is left as it was.
    if (!setup) {
        if (!list_.isEmpty())
            listBox_->setCurrentRow(0);
        listBox_->setFocus();
    }
}

void TFormExternalApp::hideEvent(QHideEvent* event)
{
    // Spontaneous hides come from the window system, for example when the window is minimised;
    // only hides made by the application, such as close(), reset the mode.
    QDialog::hideEvent(event);
    // Closing (not minimising) returns the dialog to run mode.
    if (!event->spontaneous())
        setMode(Mode::Run);
}

bool TFormExternalApp::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return or Enter on the list box is consumed. Returning true keeps the key from the list
    // and the dialog, so in setup mode the key is swallowed with no effect.
    if (watched == listBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onRun();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds the list box from the list without touching the fields.
void TFormExternalApp::showList(int selectRow)
{
    // Blocks currentRowChanged during the clear and the reselect, so fillFields is not called and
    // the fields keep whatever the user typed. The block ends with this scope.
    const QSignalBlocker blocker(listBox_);
    listBox_->clear();
    for (const auto& program : list_.programs()) {
        auto* item = new QListWidgetItem(program.displayName, listBox_);
        item->setToolTip(program.fileName);
    }
    // Any row outside the list means no selection. For example, with 3 entries both showList(3)
    // and showList(-1) leave nothing selected.
    listBox_->setCurrentRow(selectRow >= 0 && selectRow < list_.size() ? selectRow : -1);
}

void TFormExternalApp::fillFields(int row)
{
    // Rows outside the list, including the -1 of a cleared selection, leave the fields unchanged.
    if (row < 0 || row >= list_.size())
        return;
    const EXTERNAL_APP& program = list_.at(row);
    editName_->setText(program.displayName);
    editFile_->setText(program.fileName);
    editDir_->setText(program.folder);
}

void TFormExternalApp::clearFields()
{
    editName_->clear();
    editFile_->clear();
    editDir_->clear();
}

void TFormExternalApp::save()
{
    list_.save(config_.setupKey());
}

void TFormExternalApp::onBrowse()
{
    // When the File field holds an absolute path, the browser starts in its folder (for example
    // /opt/app/run starts in /opt/app); otherwise it starts in the home folder.
    const QFileInfo current(editFile_->text());
    const QString start = current.isAbsolute() ? current.absolutePath() : QDir::homePath();
    const QString filters = textFor("所有文件 (*)", "所有文件 (*)") + QStringLiteral(";;")
        + textFor("快捷文件 (*.desktop)", "快捷文件 (*.desktop)");
    // chooseFile_ is the file dialog unless setFileChooser replaced it. An empty answer is a
    // cancel, and the fields stay untouched.
    const QString path = chooseFile_(this, QStringLiteral("增加新程序 Browse"), start, filters);
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // All three fields are overwritten from the chosen path. /opt/app/run gives File /opt/app/run,
    // Dir /opt/app and Name run.
    editFile_->setText(chosen.absoluteFilePath());
    editDir_->setText(chosen.absolutePath());
    editName_->setText(chosen.fileName());
}

void TFormExternalApp::onAdd()
{
    // The brace order is display name, file name, folder. Each must be non-blank after trimming,
    // but the entry keeps the text untrimmed.
    const EXTERNAL_APP program{editName_->text(), editFile_->text(), editDir_->text()};
    if (program.displayName.trimmed().isEmpty() || program.fileName.trimmed().isEmpty()
        || program.folder.trimmed().isEmpty()) {
        QApplication::beep();
        prompter_.inform(this, noticeCaption(),
                         textFor("顯示名稱、文件名稱、文件位置，需要填入相關資料",
                                 "显示名称、文件名称、文件位置，需要填入相关资料"),
                         PromptIcon::Warning);
        return;
    }
    // add returns the row the entry ends up in, and showList selects it. The fields are cleared
    // first, and showList's signal block keeps the new selection from refilling them.
    const int row = list_.add(program);
    clearFields();
    showList(row);
    QApplication::beep();
    save();
}

void TFormExternalApp::onRemove()
{
    // Works on the list box's current row; with nothing selected the row is -1 and nothing
    // happens.
    const int row = listBox_->currentRow();
    if (row < 0 || row >= list_.size())
        return;
    Question question;
    question.caption = questionCaption();
    question.text = QStringLiteral("%1 Remove %2 ?")
                        .arg(QStringLiteral("是否移除"), list_.at(row).fileName);
    // No is the default answer, so pressing Enter at the question keeps the entry. Only an
    // explicit Yes removes it.
    question.defaultAnswer = Answer::No;
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    list_.remove(row);
    clearFields();
    showList(-1);
    save();
}

void TFormExternalApp::onMove(bool up)
{
    const int row = listBox_->currentRow();
    // moveUp and moveDown return the row the entry ends at. An unchanged row means nothing moved
    // (the top row moving up, the last row moving down, or -1), so there is no redraw and no save.
    const int moved = up ? list_.moveUp(row) : list_.moveDown(row);
    if (moved == row)
        return;
    showList(moved);
    save();
}

void TFormExternalApp::onRun()
{
    // Enter and double-click reach this in setup mode too, and are ignored there.
    if (mode_ != Mode::Run)
        return;
    const int row = listBox_->currentRow();
    if (row < 0 || row >= list_.size())
        return;
    const EXTERNAL_APP program = list_.at(row);
    QString error;
    // startExternalApp fills error on failure, and the file name is reported with it.
    if (!startExternalApp(launcher_, program, &error))
        reportStartFailure(program.fileName, error);
}

void TFormExternalApp::onTool(const std::optional<LaunchCommand>& tool)
{
    if (!tool)
        return;
    QString error;
    // Each tool starts detached, with its own arguments and working folder.
    if (!launcher_.startDetached(tool->program, tool->args, tool->workingDirectory, &error))
        reportStartFailure(tool->program, error);
}

void TFormExternalApp::reportStartFailure(const QString& what, const QString& error)
{
    // The message names what failed to start. The launcher's error text, when non-empty, is added
    // on a new line.
    QString text = textFor("無法啟動 %1", "无法启动 %1").arg(what);
    if (!error.isEmpty())
        text += u'\n' + error;
    prompter_.inform(this, errorCaption(), text, PromptIcon::Error);
}

} // namespace qdx
