#pragma once
// Every message box and modal question goes through a Prompter, so tests can
// answer them without a dialog blocking the event loop.
#include <QString>

class QDialog;
class QWidget;

namespace qdx {

enum class PromptIcon { Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct Question {
    QString caption;
    QString text;
    Answer defaultAnswer = Answer::No;
    bool stayOnTop = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void inform(QWidget* parent, const QString& caption, const QString& text,
                        PromptIcon icon) = 0;
    // A yes/no question.
    virtual Answer ask(QWidget* parent, const Question& question) = 0;
    // Runs a modal dialog; returns QDialog::Accepted or Rejected.
    virtual int runModal(QDialog& dialog) = 0;
};

// Message boxes and exec() for real use.
class QtPrompter : public Prompter {
public:
    void inform(QWidget* parent, const QString& caption, const QString& text,
                PromptIcon icon) override;
    Answer ask(QWidget* parent, const Question& question) override;
    int runModal(QDialog& dialog) override;
};

// Caption of error boxes, notices and questions in the current script.
QString errorCaption();     // "錯誤"
QString noticeCaption();    // "*** 注意 ***"
QString questionCaption();  // "--- 詢問 ---"

} // namespace qdx
