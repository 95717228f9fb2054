#include "gui/app/prompter.h"

#include "core/text/text_mode.h"

#include <QDialog>
#include <QMessageBox>

namespace qdx {

namespace {
QMessageBox::Icon iconFor(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void QtPrompter::inform(QWidget* parent, const QString& caption, const QString& text,
                        PromptIcon icon)
{
    QMessageBox box(iconFor(icon), caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);   // server text is never interpreted
    // A modal box blocks every other window, so it must not end up under the
    // pop-up, which stays on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

Answer QtPrompter::ask(QWidget* parent, const Question& question)
{
    QMessageBox box(QMessageBox::Question, question.caption, question.text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(question.defaultAnswer == Answer::Yes ? QMessageBox::Yes
                                                                : QMessageBox::No);
    // Kept above the pop-up, like the boxes of inform().
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

int QtPrompter::runModal(QDialog& dialog)
{
    return dialog.exec();
}

QString errorCaption() { return textFor("錯誤", "错误"); }
QString noticeCaption() { return textFor("*** 注意 ***", "*** 注意 ***"); }
QString questionCaption() { return textFor("--- 詢問 ---", "--- 询问 ---"); }

} // namespace qdx
