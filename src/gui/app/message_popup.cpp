#include "app/message_popup.h"

#include "text/text_mode.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qdx {

TOKBottomDlgShowMsg::TOKBottomDlgShowMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlgShowMsg"));
    setWindowTitle(textFor("**** 信息 ****", "**** 信息 ****"));
    setModal(false);
    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("MemoMsg"));
    view_->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);
    resize(420, 240);
}

void TOKBottomDlgShowMsg::append(const QString& text)
{
    if (lines_.size() >= kMaxQueuedLines)
        lines_.removeFirst();
    lines_.append(text);
    view_->setPlainText(lines_.join(QLatin1Char('\n')));
}

void TOKBottomDlgShowMsg::addStockMessage(const QString& text) { append(text); }
void TOKBottomDlgShowMsg::addLine(const QString& text) { append(text); }

void TOKBottomDlgShowMsg::showPopup()
{
    if (lines_.isEmpty())
        return;
    show();
    raise();
}

void TOKBottomDlgShowMsg::clearMessages()
{
    lines_.clear();
    view_->clear();
}

} // namespace qdx
