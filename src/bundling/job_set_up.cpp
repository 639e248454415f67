/*
 * Brings a job's database into the state that bundling needs and reports what else is due.
 * CheckJobVersion reads the version fields of the System row and may overwrite them, so its result
 * has to be kept and acted on; RenormaliseSortKeys later records the new version along with the
 * new keys. Most steps run through Quietly, so a failure there leaves the job as it was or a
 * result at its default. UpkeepDue and BundlingStructureOld let errors through to the caller.
 * PlainTextOfRtf is a small rich-text reader that serves the clean-up of the header texts.
 */
#include "bundling/job_set_up.h"

#include "core/label_texts.h"
#include "core/program_info.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kRenormaliseBelow = 30616;
// Compared with UpdateVersion; the other numbers here are compared with Version.
constexpr int kRebuildBelowUpdate = 16701;
constexpr int kFaultyVersion = 20000;
constexpr char kFaultySuffixes[] = "_01|_02|_03|_04|_05";
constexpr int kInternalsUpTo = 14006;

// Swallows only exceptions derived from std::exception. A step that makes several writes needs its
// own transaction, since nothing is undone here.
bool Quietly(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Skips a group that holds no text of the document: fonts, colours, styles and the like.
bool IsHiddenGroup(const QString& rtf, qsizetype at) {
    static const QStringList kHidden = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "*"};
    // Twelve characters after the brace are enough for the longest entry, "\stylesheet", which
    // takes eleven. The control word must follow the brace directly.
    const QString head = rtf.mid(at + 1, 12);
    return std::ranges::any_of(kHidden, [&](const QString& word) { return head.startsWith("\\" + word); });
}

/// A byte of the rich text's code page, 1252 as the rich-text control writes it.
QChar CodePageChar(int byte) {
    static constexpr char16_t kFrom80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                             0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Only 0x80 to 0x9F differ from Unicode in this code page; any other byte is its own character
    // number, so 0xE9 stays 0xE9.
    return byte >= 0x80 && byte < 0xA0 ? QChar(kFrom80[byte - 0x80]) : QChar(byte);
}

}  // namespace

// Without a System row, or when reading it fails, the flags keep their defaults.
JobVersionCheck CheckJobVersion(Connection& job, const ProgramInfo& program) {
    JobVersionCheck check;
    Quietly([&] {
        const auto system = job.QueryFirst("SELECT * FROM System");
        if (!system)
            return;
        const int version = system->Get(System::Version).ToInt();
        const QString fullName = system->Trimmed(System::FullVersionName);
        check.renormalise = version < kRenormaliseBelow;
        check.forceRebuild = system->Get(System::UpdateVersion).ToInt() < kRebuildBelowUpdate;
        const QString suffix = fullName.mid(5);
        // The suffix is what follows the first five characters of the full name. It must not be
        // empty, because contains() would find an empty string in the list.
        const bool faulty = version == kFaultyVersion && !suffix.isEmpty() && QString(kFaultySuffixes).contains(suffix);
        check.internalsNeeded = version <= kInternalsUpTo;
        check.forceRebuild |= faulty;
        // All flags are set before this point because the update replaces the numbers they come
        // from, and a later call would compare the new ones. The two branches cannot compete: a
        // version up to 14006 is never 20000.
        if (check.internalsNeeded)
            job.Execute("UPDATE System SET Version=?, FullVersionName=?",
                        {VersionTextToNumber(program.programVersion), program.FullVersion()});
        else if (faulty)
            job.Execute("UPDATE System SET FullVersionName=?", {program.FullVersion()});
    });
    return check;
}

bool BundlingStructureOld(Connection& job) {
    // The columns are asked for only once the table is known to exist.
    return !job.HasTable("BundlingLine") || !job.HasColumn("BundlingLine", BundlingLine::BundlingTag) ||
           !job.HasColumn("BundlingLine", BundlingLine::BundlingInfo);
}

JobUpkeep UpkeepDue(Connection& job, bool structureOld, int templateUpdateVersion, int templateReSynchVersion) {
    const auto system = job.QueryFirst("SELECT * FROM System");
    // A missing System row counts as version 0, which any positive template version exceeds.
    const int update = system ? system->Get(System::UpdateVersion).ToInt() : 0;
    const int reSynch = system ? system->Get(System::VersionReSynch).ToInt() : 0;
    // Upgrade wins when both are due; ReSynch is given only when the structure and the update
    // version are current. Equal versions need nothing.
    if (structureOld || update < templateUpdateVersion)
        return JobUpkeep::Upgrade;
    if (reSynch < templateReSynchVersion)
        return JobUpkeep::ReSynch;
    return JobUpkeep::None;
}

void MarkForRebuild(Connection& job) {
    Quietly([&] { job.Execute("UPDATE System SET CkBundling=True"); });
}

void RenormaliseSortKeys(Connection& job, const ProgramInfo& program, bool sortAlphaFirst) {
    Quietly([&] {
        // The keys and Version belong together: an error on any piece skips the Commit, so the new
        // version is not recorded over a half-converted table. SummarizeTags and ReportRows sort
        // by these keys.
        Transaction transaction(job);
        for (const Row& piece : job.Query("SELECT ID, BundlingTag, Label FROM BundlingLine"))
            job.Execute("UPDATE BundlingLine SET BundleSortedLabel=?, SortedLabel=? WHERE ID=?",
                        {LabelSortKey(piece.Trimmed(BundlingLine::BundlingTag), sortAlphaFirst),
                         LabelSortKey(piece.Trimmed(BundlingLine::Label), sortAlphaFirst), piece[BundlingLine::ID]});
        job.Execute("UPDATE System SET Version=?", {VersionTextToNumber(program.programVersion)});
        transaction.Commit();
    });
}

void KeepOriginalOrder(Connection& job, Prompts& prompts) {
    // Overwrites OrigSortOrder and OldID on every line, so running it after the lines have been
    // reordered would lose the earlier order. This is the one step that tells the user when it
    // fails.
    const bool kept = Quietly([&] {
        Transaction transaction(job);
        job.Execute("UPDATE Line SET OrigSortOrder=SortOrder");
        job.Execute("UPDATE Line SET OldID=ID");
        transaction.Commit();
    });
    if (!kept)
        TimedInfo(prompts, "There was a problem trying to set some internal values.", "Computer problem");
}

void CleanHeaderTexts(Connection& job) {
    Quietly([&] {
        auto header = job.QueryFirst("SELECT * FROM JobHeader");
        if (!header)
            return;
        bool changed = false;
        for (const ColumnName column : {JobHeader::Project_Name, JobHeader::CompanyName, JobHeader::CustomerName}) {
            // A null column stays null and is not turned into an empty text.
            if (header->IsNull(column))
                continue;
            QString text = header->Get(column).ToText();
            // "{\rtf1\ansi Main Hall\par Phase 2}" becomes two lines, of which "Main Hall" is
            // kept. Plain text of several lines is cut to its first line too.
            if (text.startsWith("{\\rtf1\\"))
                text = PlainTextOfRtf(text);
            const QString first = VarFirstLine(text);
            if (first != header->Get(column).ToText()) {
                header->Set(column, first);
                changed = true;
            }
        }
        if (changed)
            job.Update("JobHeader", *header);
    });
}

QString JobBitRipProject(Connection& job) {
    QString pid;
    Quietly([&] {
        // The label with the lowest ID speaks for the whole job. With no label the result is
        // empty, and CreateBitRipLabel does nothing for an empty project.
        if (const auto label = job.QueryFirst("SELECT * FROM BundlingLabel ORDER BY ID"))
            pid = label->Trimmed(BundlingLabel::pid);
    });
    return pid;
}

void FinishSetUp(Connection& job) {
    Quietly([&] { job.Execute("UPDATE System SET InternalSetNeeded=False, BundlingInProgress=False"); });
}

QString PlainTextOfRtf(const QString& rtf) {
    QString text;
    int depth = 0;
    int hiddenAt = -1;  // the depth of a group whose text is skipped
    int standIns = 1;   // how many characters stand in for a Unicode character, for readers without it
    int toSkip = 0;     // of those, still to come
    const auto add = [&](QChar c) {
        if (toSkip > 0)
            --toSkip;
        else if (hiddenAt < 0)
            text += c;
    };
    for (qsizetype at = 0; at < rtf.size(); ++at) {
        const QChar c = rtf[at];
        if (c == '{') {
            ++depth;
            // The depth is noted only for the outermost skipped group; groups nested in it must
            // not replace it, or the text after them would show.
            if (hiddenAt < 0 && IsHiddenGroup(rtf, at))
                hiddenAt = depth;
        } else if (c == '}') {
            // Compared before the depth goes down, since it was noted after the depth went up.
            if (depth == hiddenAt)
                hiddenAt = -1;
            --depth;
        } else if (c == '\\') {
            const QChar next = at + 1 < rtf.size() ? rtf[at + 1] : QChar();
            if (!next.isLetter()) {
                if (next == '\'' && at + 3 < rtf.size()) {
                    add(CodePageChar(rtf.mid(at + 2, 2).toInt(nullptr, 16)));
                    // With the loop's own step this passes the four characters of a code such as
                    // \'e9.
                    at += 3;
                } else {
                    // Only an escaped backslash or brace is text; any other symbol after a
                    // backslash is dropped with it.
                    if (next == '\\' || next == '{' || next == '}')
                        add(next);
                    ++at;
                }
                continue;
            }
            qsizetype end = at + 1;
            while (end < rtf.size() && rtf[end].isLetter())
                ++end;
            const QString word = rtf.mid(at + 1, end - at - 1);
            const qsizetype numberAt = end;
            while (end < rtf.size() && (rtf[end].isDigit() || rtf[end] == '-'))
                ++end;
            const int number = rtf.mid(numberAt, end - numberAt).toInt();
            // One space after a control word belongs to the word and is not text; a second one
            // would be.
            if (end < rtf.size() && rtf[end] == ' ')
                ++end;
            toSkip = 0;
            // The whole word is compared, so "\pard" makes no line break.
            if (word == "par" || word == "line") {
                add('\r');
                add('\n');
            } else if (word == "tab") {
                add('\t');
            } else if (word == "uc") {
                standIns = std::max(number, 0);
            } else if (word == "u" && end > numberAt) {
                add(QChar(static_cast<char16_t>(number < 0 ? number + 0x10000 : number)));
                toSkip = standIns;
            }
            // One short of the end, because the loop steps on by itself.
            at = end - 1;
        } else if (c != '\r' && c != '\n') {
            add(c);
        }
    }
    // Trimming also removes the line break that a closing \par leaves behind.
    return text.trimmed();
}

}  // namespace korvel
