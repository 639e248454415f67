// The "Updating" notice, as long work sees it. Every call is safe while no notice is shown.
#pragma once

#include <QString>

namespace korvel {

class Progress {
public:
    virtual ~Progress() = default;

    virtual void Show(const QString& caption, bool withAbort = false) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;

    /// These are cheap enough to call for every row: the notice repaints only a few times a second.
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetStatus(const QString& text, int line = 1) = 0;  ///< Lines 1 to 3.
    virtual void SetWarning(const QString& text) = 0;
    virtual void SetBar(double percent) = 0;
    /// Lets the Abort button be pressed, and tells whether it was since the notice was shown.
    virtual bool Aborted() = 0;
};

/// Shows the notice for its life, unless an outer operation already does.
class [[nodiscard]] ProgressScope {
public:
    ProgressScope(Progress& progress, const QString& caption, bool withAbort = false)
        : progress_(progress), owner_(!progress.IsShown()) {
        if (owner_)
            progress_.Show(caption, withAbort);
    }
    ~ProgressScope() {
        if (owner_)
            progress_.Hide();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Progress& progress_;
    bool owner_;
};

}  // namespace korvel
