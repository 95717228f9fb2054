#pragma once
// The user setup dialog "設置": the decision alarms (up to 50 stocks, each
// with price limits and signal kinds the server watches) and the other
// settings (alarm switches and the data directory). Confirm writes the
// settings, packs the alarm list and hands its upload text to the main
// window; Cancel, Escape or closing the window restores the alarms as
// shown, so nothing half-edited stays behind un-uploaded.
#include "core/config/app_config.h"
#include "core/market/stock_name.h"
#include "core/usersetup/alarm_list.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace qdx {

class Prompter;

class TUserSetup : public QDialog {
    Q_OBJECT
public:
    enum Page { AlarmPage = 0, OtherPage = 1 };
    // Finds the stock of a typed code (with or without its market prefix).
    using StockLookup = std::function<const STOCK_NAME*(const QByteArray& code)>;

    TUserSetup(AppConfig& config, Prompter& prompter, StockLookup lookup, QWidget* parent = nullptr);

    // The alarms of the user block the server sent.
    void setAlarms(const AlarmSlots& alarms);
    const AlarmSlots& alarms() const { return alarms_; }

    // Shows a page; a stock handed over is added on the alarm page.
    void openOnPage(int page, const QByteArray& addCode = {});

    // The alarm page's actions (the widgets call these).
    void selectRow(int row);
    void addStock(const QByteArray& code);
    void removeSelected();
    void setKind(int32_t bit, bool on);
    void editPrice(bool upper, const QString& text);

    void confirm();
    void cancel();

Q_SIGNALS:
    // Confirm: the compacted alarms as "code,kinds,upper,lower;" for binary command 1.
    void alarmsConfirmed(const QByteArray& uploadText);
    // The switches or the data directory may have changed.
    void settingsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString rowText(int row) const;
    void refreshList();
    void showSlot();
    void restore();

    AppConfig& config_;
    Prompter& prompter_;
    StockLookup lookup_;
    AlarmSlots alarms_;
    AlarmSlots shownAlarms_;   // restored by Cancel
    int row_ = 0;
    bool confirming_ = false;

    QTabWidget* pages_ = nullptr;
    QListWidget* list_ = nullptr;
    std::array<QCheckBox*, 8> kinds_{};
    QLineEdit* upper_ = nullptr;
    QLineEdit* lower_ = nullptr;
    QLineEdit* codeEdit_ = nullptr;
    QLineEdit* workDir_ = nullptr;
    std::array<QCheckBox*, 3> switches_{};
};

} // namespace qdx
