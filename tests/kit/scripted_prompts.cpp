/*
 * Plays the user for the program's boxes from two lists: steps expected in order, each used once,
 * and allowed ones that stay. Show, Input and ChooseFile note the box first, so unexpected ones
 * are recorded too, and then let StepFor find the reply.
 */
#include "kit/scripted_prompts.h"

namespace korvel {

ScriptedPrompts::~ScriptedPrompts() {
    Verify();
}

ScriptedPrompts& ScriptedPrompts::Expect(const QString& words, Answer answer) {
    expected_.push_back({Kind::Message, words, answer});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectInput(const QString& words, std::optional<QString> reply) {
    expected_.push_back({.kind = Kind::Input, .words = words, .reply = std::move(reply)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectFile(const QString& words, std::optional<QString> path) {
    expected_.push_back({.kind = Kind::File, .words = words, .reply = std::move(path)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Allow(const QString& words, Answer answer) {
    allowed_.push_back({Kind::Message, words, answer});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::AllowInput(const QString& words, std::optional<QString> reply) {
    allowed_.push_back({.kind = Kind::Input, .words = words, .reply = std::move(reply)});
    return *this;
}

void ScriptedPrompts::Verify() {
    // The list is emptied as it is taken, so a test that calls Verify itself does not get the same
    // failures again from the destructor.
    for (const Step& step : std::exchange(expected_, {}))
        ADD_FAILURE() << "The box with \"" << step.words << "\" never came.";
}

Answer ScriptedPrompts::Show(const MessageBox& box) {
    shown.push_back(box);
    return StepFor(Kind::Message, box.caption, box.text).answer;
}

std::optional<QString> ScriptedPrompts::Input(const InputBox& box) {
    inputs.push_back(box);
    return StepFor(Kind::Input, box.caption, box.prompt).reply;
}

std::optional<QString> ScriptedPrompts::ChooseFile(const FileBox& box) {
    fileBoxes.push_back(box);
    return StepFor(Kind::File, box.caption, box.filter).reply;
}

// Only the first expected step is tried, then the allowed ones: with "Delete" and "Save" expected,
// a "Save" box that comes first fails unless it is allowed, and "Delete" stays next.
ScriptedPrompts::Step ScriptedPrompts::StepFor(Kind kind, const QString& caption, const QString& text) {
    const auto fits = [&](const Step& step) {
        return step.kind == kind && (caption.contains(step.words) || text.contains(step.words));
    };
    if (!expected_.empty() && fits(expected_.front())) {
        // A copy, since the pop destroys the step in the queue.
        const Step step = expected_.front();
        expected_.pop_front();
        return step;
    }
    if (const auto step = std::ranges::find_if(allowed_, fits); step != allowed_.end())
        return *step;
    ADD_FAILURE() << "Unexpected box \"" << caption << "\": " << text
                  << (expected_.empty() ? QString() : "\nNext expected: " + expected_.front().words);
    // The step's defaults answer Cancel and give no reply, so the program can go on after the
    // failure.
    return {kind};
}

}  // namespace korvel
