#pragma once
// A non-modal window that lists pop-up texts from the server (alarms, decision
// signals, refusals) as plain text. The queue is capped so that a flood of
// alarms cannot exhaust memory.
#include "shell/popup_sink.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace qdx {

class TOKBottomDlgShowMsg : public QDialog, public PopupSink {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxQueuedLines = 200;

    explicit TOKBottomDlgShowMsg(QWidget* parent = nullptr);

    void addStockMessage(const QString& text) override;
    void addLine(const QString& text) override;
    void showPopup() override;
    void clearMessages();

    const QStringList& lines() const { return lines_; }

private:
    void append(const QString& text);

    QStringList lines_;
    QPlainTextEdit* view_;
};

} // namespace qdx
