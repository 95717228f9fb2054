/*
 * Builds the workspace window's function tool bar and keeps it in step with one ChartSwitches
 * value. A switch button, arrow button, menu action, combine button or the preset button changes
 * that value through changeSwitches, which pushes it into the day chart and both minute charts,
 * resets every button and menu check from it and emits switchesChanged; setSwitches does the same
 * without the beep or the signal. Command buttons are paired with a WorkspaceCommand and enabled
 * from the command table each time it reports a change. The builders must run before syncButtons,
 * which uses their button and menu pointers unchecked.
 */
#include "gui/workspace/workspace_tool_bar.h"

#include "core/text/text_mode.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/workspace_commands.h"
#include "gui/charts/chart_view.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace qdx {

namespace {

// One entry of the trend menu: the mode its action stores as data, and its label in each script,
// picked by textFor.
struct TrendChoice {
    TrendBarsMode mode;
    const char* traditional;
    const char* simplified;
};

// Menu order follows this array; syncButtons finds the checked action by comparing each action's
// data with the current trend mode, so the data must stay the mode's integer value.
constexpr TrendChoice kTrendChoices[] = {
    {TrendBarsMode::Navigation, "導航線 &Trend", "导航线 &Trend"},
    {TrendBarsMode::Direction, "導向線 Trend&Long", "导向线 Trend&Long"},
    {TrendBarsMode::Compare, "導航，導向趨勢對比 Trend&Compare", "导航，导向趋势对比 Trend&Compare"},
    {TrendBarsMode::None, "關閉導航，導向線 Trend C&lose", "关闭导航，导向线 Trend C&lose"},
};

// What ToolButtonTrend shows for each of its images.
QString trendButtonText(std::optional<int> image)
{
    // No image (nullopt) becomes 0 and so takes the default text, as does any image other than the
    // three listed.
    switch (image.value_or(0)) {
    case 11: return textFor("導航", "导航");
    case 39: return textFor("導向", "导向");
    case 40: return textFor("對比", "对比");
    default: return textFor("趨勢", "趋势");
    }
}

void beep()
{
    QApplication::beep();
}

} // namespace

WorkspaceToolBar::WorkspaceToolBar(TFormClient& client, WorkspaceCommands& commands, Region region,
                                   bool futuresSpot, QWidget* parent)
    : QToolBar(parent), client_(client), commands_(commands), region_(region), futuresSpot_(futuresSpot)
{
    setObjectName(futuresSpot ? QStringLiteral("ToolBarFuturesFunc") : QStringLiteral("ToolBarFunc"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setIconSize(QSize(16, 16));
    // Switch buttons, a separator, then command buttons; both builders must finish before
    // syncButtons and syncCommands below, which read the pointers and menus they set.
    buildSwitchButtons();
    addSeparator();
    buildCommandButtons();
    // Availability can change after construction, so enabled states are recomputed on every change
    // signal; the direct call below covers commands already in the table.
    connect(&commands_, &WorkspaceCommands::changed, this, &WorkspaceToolBar::syncCommands);
    syncButtons();
    syncCommands();
}

QToolButton* WorkspaceToolBar::addButton(const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    addWidget(button);
    return button;
}

// A checkable button bound to one bool of ChartSwitches through a member pointer: the click writes
// the button's new checked state into that field, and switchButtons_ lets syncButtons write it
// back from the switches.
QToolButton* WorkspaceToolBar::addSwitch(const char* name, const QString& text, const QString& hint,
                                         bool ChartSwitches::*field)
{
    QToolButton* button = addButton(name, text, hint);
    button->setCheckable(true);
    switchButtons_.emplace_back(button, field);
    connect(button, &QToolButton::clicked, this, [this, field](bool down) {
        changeSwitches([field, down](ChartSwitches& s) { s.*field = down; });
    });
    return button;
}

// A plain button that beeps and runs one command on the window; listing it in commandButtons_ lets
// syncCommands disable it while the table has nothing for that command.
QToolButton* WorkspaceToolBar::addCommand(const char* name, const QString& text, const QString& hint,
                                          WorkspaceCommand command)
{
    QToolButton* button = addButton(name, text, hint);
    commandButtons_.emplace_back(button, command);
    connect(button, &QToolButton::clicked, this, [this, command] {
        beep();
        commands_.run(command, client_);
    });
    return button;
}

void WorkspaceToolBar::buildSwitchButtons()
{
    addSwitch("ToolButtonDecision", textFor("決策", "决策"), textFor("決策價線", "决策价线"),
              &ChartSwitches::decisionLine);
    arrowsButton_ = addButton("ToolButtonBuySellMark", textFor("多空", "多空"), textFor("多空箭頭", "多空箭头"));
    shortArrowsButton_ =
        addButton("ToolButtonAuxBuySellMark", textFor("短買賣", "短买卖"), textFor("短買、短賣", "短买、短卖"));
    // Both arrow buttons share one handler that reads both checked states and hands them to
    // setArrowButtons together; syncButtons then sets the pair from longShortArrows and
    // shortBuySell, so the switches decide the final look.
    for (QToolButton* button : {arrowsButton_, shortArrowsButton_}) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this] {
            const bool longShort = arrowsButton_->isChecked();
            const bool shortBuySell = shortArrowsButton_->isChecked();
            changeSwitches([=](ChartSwitches& s) { s.setArrowButtons(longShort, shortBuySell); });
        });
    }
    addSwitch("ToolButtonHeadFundusMark", textFor("頭底", "头底"), textFor("頭底預示", "头底预示"),
              &ChartSwitches::headBottomHints);

    trendButton_ = addButton("ToolButtonTrend", trendButtonText(11), textFor("導航，導向線", "导航，导向线"));
    trendButton_->setCheckable(true);
    trendMenu_ = new QMenu(trendButton_);
    trendMenu_->setObjectName(QStringLiteral("PopupMenuTrendMode"));
    // The group makes the four trend actions exclusive; each action keeps its mode as data for
    // syncButtons.
    auto* trendGroup = new QActionGroup(trendMenu_);
    for (const TrendChoice& choice : kTrendChoices) {
        QAction* action = trendMenu_->addAction(textFor(choice.traditional, choice.simplified));
        action->setCheckable(true);
        action->setData(static_cast<int>(choice.mode));
        trendGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode = choice.mode] {
            changeSwitches([mode](ChartSwitches& s) { s.setTrendBars(mode); });
        });
    }
    // The button itself opens the menu; its pressed look says bars are shown.
    connect(trendButton_, &QToolButton::clicked, this, [this] {
        // Clicking a checkable button flips its checked state; syncing first puts it back to what
        // the switches say, so the look reflects the trend bars and not the click.
        syncButtons();
        trendMenu_->popup(trendButton_->mapToGlobal(QPoint(0, trendButton_->height())));
    });

    addSwitch("ToolButtonEnergyMark", textFor("能量", "能量"), textFor("散戶、中戶、大戶、主力", "散户、中户、大户、主力"),
              &ChartSwitches::energyPane);
    addSwitch("ToolButtonStorageMark", textFor("庫存", "库存"), textFor("庫存趨勢", "库存趋势"),
              &ChartSwitches::inventoryPane);
    addSwitch("ToolButtonBarTrend", textFor("趨勢柱", "趋势柱"), textFor("趨勢", "趋势"), &ChartSwitches::trendPane);
    addSwitch("ToolButtonPriceLine", textFor("價位", "价位"), textFor("價位線", "价位线"), &ChartSwitches::priceLine);
    volumeButton_ = addSwitch("SpeedButtonShowVol", textFor("量", "量"), QString(), &ChartSwitches::volumePane);
    ratioButton_ = addSwitch("SpeedButtonShowEnergyPercent", textFor("量比", "量比"), QString(),
                             &ChartSwitches::energyRatioLine);

    // The pane modes: their buttons stand only while their pane is shown
    // (PanelSwitchEnergyAvg, PanelSwitchTrend).
    inventoryModeButton_ =
        addButton("SpeedButtonEnergyAvg", textFor("庫存模式", "库存模式"), textFor("庫存顯示變換", "库存显示变换"));
    inventoryMenu_ = new QMenu(inventoryModeButton_);
    // Five inventory modes labelled from 1 but stored from 0: the action labelled 3 sets
    // inventoryMode to 2, which syncButtons checks by index.
    for (int mode = 0; mode < 5; ++mode) {
        QAction* action = inventoryMenu_->addAction(textFor("模式 %1", "模式 %1").arg(mode + 1));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, mode] { changeSwitches([mode](ChartSwitches& s) { s.inventoryMode = mode; }); });
    }
    trendModeButton_ =
        addButton("SpeedButtonTrend", textFor("趨勢模式", "趋势模式"), textFor("趨勢顯示變換", "趋势显示变换"));
    trendModeMenu_ = new QMenu(trendModeButton_);
    const QString trendModes[] = {textFor("頭底", "头底"), textFor("多空", "多空")};
    // Two trend modes stored as their index in trendModes: 0 for the first label, 1 for the
    // second.
    for (int mode = 0; mode < 2; ++mode) {
        QAction* action = trendModeMenu_->addAction(trendModes[mode]);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, mode] { changeSwitches([mode](ChartSwitches& s) { s.trendMode = mode; }); });
    }
    // Opened at the button's bottom right with the present mode checked.
    for (auto [button, menu] : {std::pair{inventoryModeButton_, inventoryMenu_}, std::pair{trendModeButton_, trendModeMenu_}})
        connect(button, &QToolButton::clicked, this, [this, button, menu] {
            // Syncing before the popup marks the present mode in the menu.
            syncButtons();
            menu->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
        });

    const QString combineHints[] = {textFor("開啟力道圖", "开启力道图"), textFor("開啟力道+頭底動向圖", "开启力道+头底动向图"),
                                    textFor("開啟所有線圖", "开启所有线图")};
    // Buttons SpeedButtonCombine_1 to _3, labelled 1 to 3; which picks its hint at
    // combineHints[which - 1] and is passed as is to combine.
    for (int which = 1; which <= 3; ++which) {
        const QByteArray name = "SpeedButtonCombine_" + QByteArray::number(which);
        QToolButton* button = addButton(name.constData(), QString::number(which), combineHints[which - 1]);
        connect(button, &QToolButton::clicked, this,
                [this, which] { changeSwitches([which](ChartSwitches& s) { s.combine(which); }); });
    }
    QToolButton* preset = addButton("ToolButtonDCcombine", textFor("組合", "组合"),
                                    textFor("1.全決策 2.對比決策 3.量決策", "1.全决策 2.对比决策 3.量决策"));
    connect(preset, &QToolButton::clicked, this, &WorkspaceToolBar::applyNextDecisionPreset);
}

void WorkspaceToolBar::buildCommandButtons()
{
    using C = WorkspaceCommand;
    // Not made with addCommand, so its click first checks for a current instrument, yet it is
    // still listed so syncCommands enables it only while WatchListChoice is available.
    QToolButton* add = addButton("ToolButtonAddUserStock", textFor("加自選", "加自选"),
                                 textFor("將目前查看的股名加到自選股內", "将目前查看的股名加到自选股内"));
    commandButtons_.emplace_back(add, C::WatchListChoice);
    connect(add, &QToolButton::clicked, this, &WorkspaceToolBar::addToWatchList);

    QToolButton* alarm = addCommand("ToolButtonWarningStockSetup", textFor("警鈴", "警铃"), textFor("警鈴", "警铃"),
                                    C::AlarmSetup);
    Q_UNUSED(alarm);

    // With InstantPopup the button only opens conditionMenu_; its enabled state still follows
    // ConditionSearch.
    QToolButton* search = addButton("ToolButtonSerchStock", textFor("選股", "选股"), textFor("智能選股", "智能选股"));
    commandButtons_.emplace_back(search, C::ConditionSearch);
    conditionMenu_ = new QMenu(search);
    conditionMenu_->setObjectName(QStringLiteral("PopupMenuSerchStock"));
    // Ten actions, each running ConditionSearch with its own number 1 to 10 as the extra argument.
    for (int condition = 1; condition <= 10; ++condition) {
        // "&1" ... "1&0": the accelerator is the condition's last digit.
        const QString number = condition < 10 ? QStringLiteral("&%1").arg(condition) : QStringLiteral("1&0");
        QAction* action = conditionMenu_->addAction(textFor("修改，執行條件 ", "修改，执行条件 ") + number);
        connect(action, &QAction::triggered, this, [this, condition] {
            commands_.run(WorkspaceCommand::ConditionSearch, client_, condition);
        });
    }
    search->setMenu(conditionMenu_);
    search->setPopupMode(QToolButton::InstantPopup);

    // The foreign lists fill the window's own stock name list.
    const struct {
        const char* name;
        const char* traditional;
        const char* simplified;
        int subClass;
    } foreign[] = {{"ToolButtonCashRate", "外匯", "外汇", 0},
                   {"ToolButtonForeignWeightIndex", "國外指數", "国外指数", 1},
                   {"ToolButtonNobleMetal", "貴金屬", "贵金属", 2}};
    for (const auto& item : foreign) {
        QToolButton* button = addButton(item.name, textFor(item.traditional, item.simplified), textFor(item.traditional, item.simplified));
        connect(button, &QToolButton::clicked, this, [this, subClass = item.subClass] {
            beep();
            if (auto* names = client_.findChild<StockNameListPanel*>())
                names->chooseForeignList(subClass);
        });
        // The stock name list is looked up at each click and once here; a window that had none
        // when the bar was built leaves the button disabled.
        button->setEnabled(client_.findChild<StockNameListPanel*>() != nullptr);
    }

    addCommand("ToolButtonFuturesSynthesisOrQuarter", textFor("綜合", "综合"),
               region_ == Region::China ? textFor("查看季營運報告", "查看季营运报告")
                                        : textFor("期指綜合係數(分類)分析圖", "期指综合系数(分类)分析图"),
               C::RankingLists);
    addCommand("ToolButtonCommonStockList", textFor("股票池", "股票池"), textFor("定制化股票池", "定制化股票池"),
               C::CommonLists);
    addCommand("ToolButtonMsn", textFor("互動", "互动"), textFor("人機互動", "人机互动"), C::QuestionsAndAnswers);
    addCommand("ToolButtonSalesChat", textFor("客服聊天", "客服聊天"), textFor("客服", "客服"), C::ChatBrowser);
    addCommand("ToolButtonUC", textFor("客服", "客服"), textFor("客服", "客服"), C::CustomerService);
    addCommand("ToolButtonHelp", textFor("說明", "说明"), textFor("幫助，功能說明", "帮助，功能说明"), C::Help);

    QToolButton* fold = addButton("SpeedButtonSwitchFuncBar", textFor("功能列", "功能列"),
                                  textFor("打開(關閉)，功能列", "打开(关闭)，功能列"));
    fold->setCheckable(true);
    // Checked hides the window's tab strip, unchecked shows it; nothing happens when the window
    // has no tab strip.
    connect(fold, &QToolButton::toggled, this, [this](bool folded) {
        if (QWidget* tabs = client_.tabStrip())
            tabs->setVisible(!folded);
    });
}

void WorkspaceToolBar::addToWatchList()
{
    beep();
    // Without a current instrument the window gets a notice and the command is not run.
    if (!client_.currentStock()) {
        Q_EMIT client_.notice(textFor("您尚未選擇可用股名,請在股名表列內選擇", "您尚未选择可用股名,请在股名表列内选择"));
        return;
    }
    commands_.run(WorkspaceCommand::WatchListChoice, client_);
}

// Used for stored switches: unlike changeSwitches it neither beeps nor emits switchesChanged.
void WorkspaceToolBar::setSwitches(const ChartSwitches& switches)
{
    switches_ = switches;
    applyToCharts();
    syncButtons();
}

void WorkspaceToolBar::applyNextDecisionPreset()
{
    beep();
    // applyDecisionPreset applies the preset numbered preset_ to the switches and returns the
    // number the next press uses.
    changeSwitches([this](ChartSwitches& s) { preset_ = applyDecisionPreset(s, preset_); });
}

// The path for every change made on the bar: edit, push to the charts, resync all controls from
// the result, beep only while the bar is visible, then signal.
void WorkspaceToolBar::changeSwitches(const std::function<void(ChartSwitches&)>& change)
{
    change(switches_);
    applyToCharts();
    syncButtons();
    if (isVisible())
        beep();
    Q_EMIT switchesChanged();
}

void WorkspaceToolBar::applyToCharts()
{
    // Read-modify-write on a copy of the day chart's own switches, so any of its fields applyTo
    // leaves alone keep their values; then the view repaints.
    if (DayChartPage* day = client_.dayChart()) {
        DayChartSwitches switches = day->chart().switches();
        switches_.applyTo(switches);
        day->chart().setSwitches(switches);
        day->view().update();
    }
    // Both minute pages take the switches straight into their chart model, then redraw and
    // repaint; a page the window lacks is skipped.
    for (const FunctionPage page : {FunctionPage::FirstMinute, FunctionPage::SecondMinute})
        if (MinuteChartPage* minute = client_.minuteChart(page)) {
            switches_.applyTo(minute->chart().model().switches);
            minute->chart().redraw();
            minute->view().update();
        }
}

void WorkspaceToolBar::syncButtons()
{
    for (const auto& [button, field] : switchButtons_)
        button->setChecked(switches_.*field);
    arrowsButton_->setChecked(switches_.longShortArrows);
    shortArrowsButton_->setChecked(switches_.shortBuySell);
    // No image means the trend bars are off: the button is unchecked, shows the default text and
    // its imageIndex property becomes -1.
    const std::optional<int> image = switches_.trendButtonImage();
    trendButton_->setChecked(image.has_value());
    trendButton_->setText(trendButtonText(image));
    trendButton_->setProperty("imageIndex", image.value_or(-1));
    for (QAction* action : trendMenu_->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(switches_.trendBars()));
    const QList<QAction*> inventoryModes = inventoryMenu_->actions();
    // An inventoryMode outside 0..4 leaves no action checked.
    for (int i = 0; i < inventoryModes.size(); ++i)
        inventoryModes[i]->setChecked(i == switches_.inventoryMode);
    const QList<QAction*> trendModes = trendModeMenu_->actions();
    for (int i = 0; i < trendModes.size(); ++i)
        trendModes[i]->setChecked(i == switches_.trendMode);
    // A tool bar shows or hides its widgets through their actions.
    for (QAction* action : actions()) {
        if (widgetForAction(action) == inventoryModeButton_)
            action->setVisible(switches_.inventoryPane);
        if (widgetForAction(action) == trendModeButton_)
            action->setVisible(switches_.trendPane);
    }
    // Each tooltip names what the next click does: close while the pane or line is on, open while
    // it is off.
    volumeButton_->setToolTip(switches_.volumePane ? textFor("關閉成交量線", "关闭成交量线")
                                                   : textFor("打開成交量線", "打开成交量线"));
    ratioButton_->setToolTip(switches_.energyRatioLine ? textFor("關閉主力量能比", "关闭主力量能比")
                                                       : textFor("打開主力量能比", "打开主力量能比"));
}

void WorkspaceToolBar::syncCommands()
{
    for (const auto& [button, command] : commandButtons_)
        button->setEnabled(commands_.isAvailable(command));
}

} // namespace qdx
