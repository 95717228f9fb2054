/*
 * Settings dialog with two tabs. The first edits a fixed number of alarm slots, each holding a
 * stock code, alarm-kind bits and optional upper and lower prices. The second holds the data
 * directory and three alarm switches stored in the register. Alarm edits go into a working copy
 * (alarms_), and shownAlarms_ keeps the state the dialog opened with. Cancel, Escape and closing
 * the window copy that saved state back, while Confirm compacts the slots, makes them the new
 * saved state and emits them as upload text. The switches are written as soon as they are clicked.
 * The directory is saved only on Confirm, after it has been checked.
 */
#include "gui/dialogs/user_setup_dialog.h"

#include "core/config/work_directory.h"
#include "core/market/stock_kind.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The three alarm switches: the stored value is "1" when the box is ticked.
struct Switch {
    const char* name;
    const char* traditional;
    const char* simplified;
};
constexpr std::array<Switch, 3> kSwitches{{
    {"WarningShow", "關閉  警示視窗顯示", "关闭  警示视窗显示"},
    {"SoundShow", "關閉  警示聲響", "关闭  警示声响"},
    {"SpeechShow", "關閉  警示語音", "关闭  警示语音"},
}};

QString notice() { return textFor("*** 注意 ***", "*** 注意 ***"); }
QString question() { return textFor("--- 詢問 ---", "--- 询问 ---"); }

} // namespace

TUserSetup::TUserSetup(AppConfig& config, Prompter& prompter, StockLookup lookup, QWidget* parent)
    : QDialog(parent), config_(config), prompter_(prompter), lookup_(std::move(lookup))
{
    setObjectName(QStringLiteral("UserSetup"));
    setWindowTitle(textFor("設置", "设置"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_);

    // Alarm page.
    auto* alarmPage = new QWidget(pages_);
    auto* alarmLayout = new QHBoxLayout(alarmPage);
    list_ = new QListWidget(alarmPage);
    list_->setObjectName(QStringLiteral("AlarmList"));
    list_->setMinimumWidth(260);
    alarmLayout->addWidget(list_);
    // Changing the row in the list selects which slot the side controls edit.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { selectRow(row); });
    auto* side = new QVBoxLayout;
    auto* addRow = new QHBoxLayout;
    codeEdit_ = new QLineEdit(alarmPage);
    codeEdit_->setObjectName(QStringLiteral("AlarmCodeEdit"));
    codeEdit_->setMaxLength(15);
    codeEdit_->setPlaceholderText(textFor("股票代號", "股票代号"));
    auto* add = new QPushButton(textFor("加入", "加入"), alarmPage);
    add->setObjectName(QStringLiteral("AddAlarmButton"));
    add->setAutoDefault(false);
    // Codes are trimmed and converted to Latin-1 bytes before the lookup.
    connect(add, &QPushButton::clicked, this, [this] { addStock(codeEdit_->text().trimmed().toLatin1()); });
    connect(codeEdit_, &QLineEdit::returnPressed, add, &QPushButton::click);
    auto* remove = new QPushButton(textFor("移除", "移除"), alarmPage);
    remove->setObjectName(QStringLiteral("RemoveAlarmButton"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TUserSetup::removeSelected);
    addRow->addWidget(codeEdit_);
    addRow->addWidget(add);
    addRow->addWidget(remove);
    side->addLayout(addRow);
    auto* kindGrid = new QGridLayout;
    for (size_t i = 0; i < kAlarmKindBits.size(); ++i) {
        const int32_t bit = kAlarmKindBits[i];
        auto* box = new QCheckBox(alarmKindCaption(bit), alarmPage);
        box->setObjectName(QStringLiteral("Kind%1").arg(bit));
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) { setKind(bit, on); });
        kinds_[i] = box;
        // The first two kinds get price edits: the upper bound on row 0 and the lower bound on row
        // 1. The edits start disabled until their bit is set.
        if (i < 2) {
            auto* edit = new QLineEdit(alarmPage);
            edit->setObjectName(i == 0 ? QStringLiteral("UpperEdit") : QStringLiteral("LowerEdit"));
            edit->setEnabled(false);
            const bool upper = i == 0;
            connect(edit, &QLineEdit::textEdited, this, [this, upper](const QString& text) { editPrice(upper, text); });
            (upper ? upper_ : lower_) = edit;
            kindGrid->addWidget(box, int(i), 0);
            kindGrid->addWidget(edit, int(i), 1);
        } else {
            // The remaining kinds fill two columns from grid row 2: i = 2 goes to (2,0), i = 3 to
            // (2,1) and i = 4 to (3,0).
            kindGrid->addWidget(box, 2 + int(i - 2) / 2, int(i - 2) % 2);
        }
    }
    side->addLayout(kindGrid);
    side->addStretch();
    alarmLayout->addLayout(side);
    pages_->addTab(alarmPage, textFor("決策警示設置", "决策警示设置"));

    // Other page.
    auto* otherPage = new QWidget(pages_);
    auto* otherLayout = new QFormLayout(otherPage);
    workDir_ = new QLineEdit(otherPage);
    workDir_->setObjectName(QStringLiteral("WorkDirEdit"));
    otherLayout->addRow(textFor("資料目錄", "资料目录"), workDir_);
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        auto* box = new QCheckBox(textFor(kSwitches[i].traditional, kSwitches[i].simplified), otherPage);
        box->setObjectName(QString::fromLatin1(kSwitches[i].name));
        // The switches act at once: the pop-up reads them when an alarm comes.
        const QString name = QString::fromLatin1(kSwitches[i].name);
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
            C_REGISTER(config_.setupKey(), false).writeText(name, on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        switches_[i] = box;
        otherLayout->addRow(box);
    }
    pages_->addTab(otherPage, textFor("其他設置", "其他设置"));

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(textFor("確定更改 Yes", "确定更改 Yes"), this);
    ok->setObjectName(QStringLiteral("ConfirmButton"));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TUserSetup::confirm);
    auto* no = new QPushButton(textFor("放棄 No", "放弃 No"), this);
    no->setObjectName(QStringLiteral("CancelButton"));
    no->setAutoDefault(false);
    connect(no, &QPushButton::clicked, this, &TUserSetup::cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    resize(620, 460);
}

void TUserSetup::setAlarms(const AlarmSlots& alarms)
{
    // Both the working copy and the restore point take the new alarms, so a later cancel returns
    // to them.
    alarms_ = alarms;
    shownAlarms_ = alarms;
    refreshList();
    showSlot();
}

void TUserSetup::openOnPage(int page, const QByteArray& addCode)
{
    // Edits left over from an earlier opening become the new restore point.
    shownAlarms_ = alarms_;
    const C_REGISTER setup(config_.setupKey(), true);
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        const auto value = setup.readText(QString::fromLatin1(kSwitches[i].name));
        // A switch is ticked only when its stored value exists and, once trimmed, is neither empty
        // nor "0".
        switches_[i]->setChecked(value && value->trimmed() != QStringLiteral("0") && !value->trimmed().isEmpty());
    }
    workDir_->setText(config_.workDir);
    refreshList();
    pages_->setCurrentIndex(page == OtherPage ? 1 : 0);
    // row_ is reset first because setCurrentRow(0) does not signal when row 0 is already current.
    row_ = 0;
    list_->setCurrentRow(0);
    showSlot();
    show();
    raise();
    activateWindow();
    if (!addCode.isEmpty()) {
        const auto free = std::find_if(alarms_.begin(), alarms_.end(), [](const AlarmRecord& a) { return a.isFree(); });
        // When every slot is taken, the dialog stays open and shows a warning, and nothing is
        // added.
        if (free == alarms_.end()) {
            prompter_.inform(this, notice(),
                             textFor("警示股已滿，請先行刪除無須警示股，然後再操作一次",
                                     "警示股已满，请先行删除无须警示股，然后再操作一次"),
                             PromptIcon::Warning);
            return;
        }
        // Selecting the free row goes through selectRow, so addStock writes into that slot.
        list_->setCurrentRow(int(free - alarms_.begin()));
        addStock(addCode);
    }
}

void TUserSetup::selectRow(int row)
{
    if (row < 0 || row >= kAlarmSlots)
        return;
    row_ = row;
    showSlot();
}

void TUserSetup::addStock(const QByteArray& code)
{
    const STOCK_NAME* stock = lookup_ ? lookup_(code) : nullptr;
    // A code the lookup cannot resolve, or a missing lookup function, leaves the slot unchanged
    // without any message.
    if (!stock)
        return;
    const QByteArray stockCode = stock->codeBytes().toByteArray();
    for (int i = 0; i < kAlarmSlots; ++i) {
        // The current slot does not count as a duplicate. Only the first other slot with the same
        // code is asked about, and the question defaults to No.
        if (i != row_ && alarms_[size_t(i)].code == stockCode) {
            const Question ask{notice(),
                               textFor("在編號 %1 內發現股票重複，是否需要再次加入！",
                                       "在编号 %1 内发现股票重复，是否需要再次加入！")
                                   .arg(i + 1),
                               Answer::No};
            if (prompter_.ask(this, ask) != Answer::Yes)
                return;
            break;
        }
    }
    if (!alarms_[size_t(row_)].isFree()) {
        const Question ask{question(), textFor("是否要更換目前位置股票？", "是否要更换目前位置股票？"), Answer::No};
        if (prompter_.ask(this, ask) != Answer::Yes)
            return;
    }
    // The new stock starts with empty prices and no alarm kinds, whatever the slot held before.
    alarms_[size_t(row_)] = AlarmRecord{stockCode, {}, {}, 0};
    refreshList();
    showSlot();
}

void TUserSetup::removeSelected()
{
    if (alarms_[size_t(row_)].isFree())
        return;
    const Question ask{question(),
                       textFor("是否要將目前位置股票，從警示股表列內移除？", "是否要将目前位置股票，从警示股表列内移除？"),
                       Answer::No};
    if (prompter_.ask(this, ask) != Answer::Yes)
        return;
    alarms_[size_t(row_)] = AlarmRecord{};
    refreshList();
    showSlot();
}

void TUserSetup::setKind(int32_t bit, bool on)
{
    AlarmRecord& alarm = alarms_[size_t(row_)];
    // Clicking a kind on an empty slot shows a warning, and showSlot() unticks the box the user
    // just ticked.
    if (alarm.isFree()) {
        prompter_.inform(this, notice(), textFor("請先在警示股表列，設定股票", "请先在警示股表列，设定股票"),
                         PromptIcon::Warning);
        showSlot();
        list_->setFocus();
        return;
    }
    // Sets or clears one bit; for example, kinds 0b0101 with bit 0b0010 turned on becomes 0b0111.
    alarm.kinds = on ? (alarm.kinds | bit) : (alarm.kinds & ~bit);
    showSlot();
    if (on && (bit == AlarmAtOrAbove || bit == AlarmAtOrBelow))
        (bit == AlarmAtOrAbove ? upper_ : lower_)->setFocus();
}

void TUserSetup::editPrice(bool upper, const QString& text)
{
    AlarmRecord& alarm = alarms_[size_t(row_)];
    QLineEdit* edit = upper ? upper_ : lower_;
    const QByteArray bytes = text.toLatin1();
    switch (checkAlarmPriceText(text.size() == bytes.size() ? QByteArrayView(bytes) : QByteArrayView("x"))) {
    case PriceText::Invalid: {
        prompter_.inform(this, notice(), textFor("數據超出限定長度，或數值內容有誤！", "数据超出限定长度，或数值内容有误！"),
                         PromptIcon::Warning);
        // Invalid input loses its last character. The shortened text is stored only if it is
        // valid, so the stored price never holds text that failed the check.
        QString kept = text;
        kept.chop(1);
        edit->setText(kept);
        if (checkAlarmPriceText(kept.toLatin1()) == PriceText::Valid)
            (upper ? alarm.upper : alarm.lower) = kept.toLatin1();
        return;
    }
    case PriceText::Valid:
        (upper ? alarm.upper : alarm.lower) = bytes;
        return;
    case PriceText::Incomplete:
        return;   // an emptied edit keeps the stored price
    }
}

void TUserSetup::confirm()
{
    // The data directory is kept as an absolute path, created when missing.
    const QString dir = workDir_->text().trimmed();
    // The directory is checked only when it is non-empty and differs from the current one after
    // cleanPath, so trailing separators or "." parts do not count as a change.
    if (!dir.isEmpty() && QDir::cleanPath(dir) != QDir::cleanPath(config_.workDir)) {
        if (!QDir::isAbsolutePath(dir) || !ensureWorkDir(dir)) {
            prompter_.inform(this, notice(),
                             textFor("資料目錄必須是可建立的完整路徑：%1", "资料目录必须是可建立的完整路径：%1").arg(dir),
                             PromptIcon::Warning);
            // A bad directory keeps the dialog open, and nothing else is saved.
            return;
        }
        config_.workDir = QDir::cleanPath(dir);
        AppSettings(config_.appKey()).setNewWorkDir(config_.workDir);
    }
    C_REGISTER setup(config_.setupKey(), false);
    for (size_t i = 0; i < kSwitches.size(); ++i)
        setup.writeText(QString::fromLatin1(kSwitches[i].name),
                        switches_[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // compactAlarms runs before the restore point is updated, so a later cancel returns to the
    // compacted layout.
    compactAlarms(alarms_);
    shownAlarms_ = alarms_;
    refreshList();
    // confirming_ is true only while this hide() runs.
    confirming_ = true;
    hide();
    confirming_ = false;
    // The signals are emitted after the dialog is hidden and carry the confirmed alarms as upload
    // text.
    Q_EMIT alarmsConfirmed(alarmUploadText(alarms_));
    Q_EMIT settingsChanged();
}

void TUserSetup::cancel()
{
    restore();
    hide();
}

// Escape calls reject(), so routing it through cancel() also restores the alarms.
void TUserSetup::reject()
{
    cancel();
}

void TUserSetup::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel: alarm edits that would never be
    // uploaded are not kept.
    restore();
    QDialog::closeEvent(event);
}

void TUserSetup::restore()
{
    alarms_ = shownAlarms_;
    refreshList();
    showSlot();
    // settingsChanged is emitted on cancel as well, because the switches were already written when
    // they were clicked.
    Q_EMIT settingsChanged();
}

QString TUserSetup::rowText(int row) const
{
    const AlarmRecord& alarm = alarms_[size_t(row)];
    // A free slot, or a code the lookup cannot resolve, shows only the slot number.
    const STOCK_NAME* stock = alarm.isFree() || !lookup_ ? nullptr : lookup_(alarm.code);
    QString text;
    if (stock) {
        const Region region = config_.region;
        const QByteArrayView code = stock->codeBytes();
        // For China, the first code byte is shown as a market label and the rest of the code
        // follows it. Other regions put a kind prefix letter before the whole code.
        if (region == Region::China && !code.isEmpty())
            text = MarketLabel(uint8_t(code[0]), false) + QLatin1Char(' ')
                   + QString::fromLatin1(code.sliced(1)) + QLatin1Char(' ') + stock->displayName(region);
        else
            text = PrefixLetter(stock->kind) + QLatin1Char(' ') + QString::fromLatin1(code) + QLatin1Char(' ')
                   + stock->displayName(region);
    }
    // The number is padded to three places; for example, row 0 gives "  1 " followed by the stock
    // text.
    return QString::asprintf("%3d ", row + 1) + text;
}

void TUserSetup::refreshList()
{
    // Blocking signals keeps setCurrentRow() from calling selectRow while the list is rebuilt.
    const QSignalBlocker block(list_);
    // Items are rebuilt only when the count is not kAlarmSlots, so later refreshes just update the
    // text of each item.
    if (list_->count() != kAlarmSlots) {
        list_->clear();
        for (int i = 0; i < kAlarmSlots; ++i)
            list_->addItem(QString());
    }
    for (int i = 0; i < kAlarmSlots; ++i)
        list_->item(i)->setText(rowText(i));
    list_->setCurrentRow(row_);
}

void TUserSetup::showSlot()
{
    const AlarmRecord& alarm = alarms_[size_t(row_)];
    for (size_t i = 0; i < kAlarmKindBits.size(); ++i)
        kinds_[i]->setChecked((alarm.kinds & kAlarmKindBits[i]) != 0);
    // Each price edit is enabled only while its kind bit is set, but its stored text is shown
    // either way.
    upper_->setEnabled(alarm.kinds & AlarmAtOrAbove);
    lower_->setEnabled(alarm.kinds & AlarmAtOrBelow);
    upper_->setText(QString::fromLatin1(alarm.upper));
    lower_->setText(QString::fromLatin1(alarm.lower));
}

} // namespace qdx
