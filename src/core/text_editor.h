// Showing a log, another text file, or a file that the program has just written for the user.
#pragma once

#include <QStringList>

namespace korvel {

struct Context;

/// In Scrivlet when the program folder has it, and else in the user's text editor. It does not wait, and answers
/// whether either could be started.
bool OpenInScrivlet(const Context& context, const QString& path);

/// Shows a file that was just written, in the desktop's program for it. Where none can show it, the user is told
/// which file was written, so that it can be found all the same.
void ShowWrittenFile(const Context& context, const QString& path);
/// The same for a text file, in Scrivlet or the user's text editor.
void ShowWrittenText(const Context& context, const QString& path);
/// Tells the user which file was written.
void TellWrittenFile(const Context& context, const QString& path);

/// While it lives, the files that the calls above tell of are gathered, and `Tell` names them all in one notice,
/// which offers to open their folder: a command that writes several files tells of them once.
class WrittenFilesNotice {
public:
    explicit WrittenFilesNotice(const Context& context);
    ~WrittenFilesNotice();
    WrittenFilesNotice(const WrittenFilesNotice&) = delete;
    WrittenFilesNotice& operator=(const WrittenFilesNotice&) = delete;

    void Tell();

private:
    const Context& context_;
    QStringList files_;
    QStringList* outer_;
};

}  // namespace korvel
