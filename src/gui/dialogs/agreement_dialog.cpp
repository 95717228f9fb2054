/*
 * Builds the user agreement window: a read-only plain-text box with the terms in the user's
 * script, chosen by textFor, above a button box. Its two buttons end the dialog through accept()
 * or reject(), so a caller reading the dialog's result code learns whether the user agreed.
 */
#include "gui/dialogs/agreement_dialog.h"

#include "core/text/text_mode.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

TOKBottomDlgContract::TOKBottomDlgContract(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlgContract"));
    setWindowTitle(textFor("使用者同意書", "使用者同意书"));
    auto* text = new QPlainTextEdit(this);
    // The fixed object names let the text box and both buttons be found with findChild whichever
    // script the captions are shown in.
    text->setObjectName(QStringLiteral("MemoContract"));
    text->setReadOnly(true);
    text->setPlainText(textFor(
        "本系統提供之行情、指標與參考訊號僅供參考，不構成任何買賣建議。\n"
        "使用者應自行判斷並承擔投資風險。\n"
        "帳號僅限本人使用，請勿將帳號密碼告知他人。",
        "本系统提供之行情、指标与参考讯号仅供参考，不构成任何买卖建议。\n"
        "使用者应自行判断并承担投资风险。\n"
        "帐号仅限本人使用，请勿将帐号密码告知他人。"));
    auto* buttons = new QDialogButtonBox(this);
    auto* agree = buttons->addButton(textFor("同意", "同意"), QDialogButtonBox::AcceptRole);
    agree->setObjectName(QStringLiteral("BitBtnOK"));
    auto* decline = buttons->addButton(textFor("不同意(結束使用)", "不同意(结束使用)"),
                                       QDialogButtonBox::RejectRole);
    decline->setObjectName(QStringLiteral("BitBtnCancel"));
    // The button roles only mark the buttons; these two connections are what turn a press into the
    // dialog's result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(480, 320);
}

} // namespace qdx
