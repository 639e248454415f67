// Answers the program's boxes from a script. A box that nobody expected fails the test, and so does
// an expected one that never comes.
#pragma once

#include <deque>
#include <vector>

#include "kit/printers.h"
#include "platform/system/prompts.h"

namespace korvel {

/// Boxes are expected in order, each by a piece of its text or caption: `prompts.Expect("Delete", Answer::Yes)`.
class ScriptedPrompts : public Prompts {
public:
    ~ScriptedPrompts() override;

    ScriptedPrompts& Expect(const QString& words, Answer answer = Answer::Ok);
    /// `std::nullopt` presses Cancel.
    ScriptedPrompts& ExpectInput(const QString& words, std::optional<QString> reply);
    ScriptedPrompts& ExpectFile(const QString& words, std::optional<QString> path);
    /// A message box that may come any number of times, or never.
    ScriptedPrompts& Allow(const QString& words, Answer answer = Answer::Ok);
    /// The same for an input box.
    ScriptedPrompts& AllowInput(const QString& words, std::optional<QString> reply);
    /// Fails the test unless every expected box has come by now.
    void Verify();

    Answer Show(const MessageBox& box) override;
    std::optional<QString> Input(const InputBox& box) override;
    std::optional<QString> ChooseFile(const FileBox& box) override;

    std::vector<MessageBox> shown;
    std::vector<InputBox> inputs;
    std::vector<FileBox> fileBoxes;

private:
    enum class Kind { Message, Input, File };
    struct Step {
        Kind kind;
        QString words;
        Answer answer = Answer::Cancel;
        std::optional<QString> reply = {};
    };
    Step StepFor(Kind kind, const QString& caption, const QString& text);

    std::deque<Step> expected_;
    std::vector<Step> allowed_;
};

}  // namespace korvel
