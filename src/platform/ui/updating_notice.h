// The "Updating" notice that the user really sees.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "platform/system/progress.h"

namespace korvel {

class TfrmUpdating;

/// It repaints itself while the caller keeps the thread busy, and lets no timer or posted message run meanwhile.
class UpdatingNotice : public Progress {
public:
    UpdatingNotice();
    ~UpdatingNotice() override;

    /// A notice that exists keeps its place; an empty caption also keeps its texts.
    void Show(const QString& caption, bool withAbort = false) override;
    void Hide() override;
    bool IsShown() const override;
    void SetCaption(const QString& caption) override;
    void SetStatus(const QString& text, int line = 1) override;
    void SetWarning(const QString& text) override;
    void SetBar(double percent) override;
    bool Aborted() override;

    /// Nothing is shown while this answers true, as when the program is about to end.
    std::function<bool()> suppressed;

private:
    void RepaintNowAndThen();

    std::unique_ptr<TfrmUpdating> notice_;
    QElapsedTimer sinceCall_;
    double paintsInHand_ = 0;
    QElapsedTimer sinceInput_;
    bool aborted_ = false;
};

}  // namespace korvel
