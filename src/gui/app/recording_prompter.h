#pragma once
// A Prompter for tests: records every message and question and answers from
// a queue, so nothing modal ever blocks.
#include "gui/app/prompter.h"

#include <QDialog>
#include <QList>
#include <functional>

namespace qdx {

class RecordingPrompter : public Prompter {
public:
    struct Message {
        QString caption;
        QString text;
        PromptIcon icon;
    };

    void inform(QWidget*, const QString& caption, const QString& text, PromptIcon icon) override
    {
        messages.append({caption, text, icon});
    }
    Answer ask(QWidget*, const Question& question) override
    {
        questions.append(question);
        return answers.isEmpty() ? question.defaultAnswer : answers.takeFirst();
    }
    // The next modal dialog is handed to dialogHandler (which may fill in
    // fields) and then returns its result; without a handler it is rejected.
    int runModal(QDialog& dialog) override
    {
        modalDialogs.append(dialog.objectName());
        if (dialogHandlers.isEmpty())
            return QDialog::Rejected;
        return dialogHandlers.takeFirst()(dialog);
    }

    QList<Message> messages;
    QList<Question> questions;
    QList<Answer> answers;
    QStringList modalDialogs;
    QList<std::function<int(QDialog&)>> dialogHandlers;
};

} // namespace qdx
