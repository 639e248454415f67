/*
 * Checks how LookOfCell picks the colour of a grid cell from the row's values, the column, the
 * cell's focus and the marks of the job. The fixture lists one piece and keeps its row; the two
 * helpers change a row of their own and ask for its look, so nothing is posted to the job and each
 * case starts from the saved values. The tests go from single problems and their precedence to the
 * effects of focus, of a job mark and of a report option.
 */
#include "listing/entry/cell_looks.h"

#include "core/report_options.h"
#include "kit/job.h"
#include "listing/structure/add_outlet.h"

namespace korvel {
namespace {

using Fields = ShopWithJob::Fields;

struct CellLooksTest : JobTest {
    CellLooksTest() {
        AddPipe("2", "10-6", "EC 2");
        piece = job.lines.Current();
        piece.Set(Line::Label, "A1");
    }
    /// The saved piece with some of its values changed, as the grid would paint it.
    std::optional<Look> LineLook(const Fields& changed, LineColumn column, CellFocus focus = CellFocus::None) {
        Row line = piece;
        for (const auto& [field, value] : changed)
            line.Set(field, value);
        return LookOfCell(job, line, column, focus);
    }
    // The text and the flag are set separately, so a test can pair one comment with either
    // verdict. It starts from the current outlet, so an outlet must have been added first.
    std::optional<Look> CommentLook(const QString& comment, bool tooClose, CellFocus focus = CellFocus::None) {
        Row outlet = job.outlets.Current();
        outlet.Set(Outlets::Comment, comment);
        outlet.Set(Outlets::BadComment, tooClose);
        return LookOfCell(job, outlet, OutletColumn::Comment, focus);
    }

    Row piece;
};

TEST_F(CellLooksTest, EachProblemOfALineColoursItsOwnCell) {
    using enum LineColumn;
    // The first two cases give the plain colours: the unchanged row is LooseRow in Qty and
    // MadeonRow in Label. Where two things hold at once, the table fixes which wins: a blank label
    // is BadCell, but Look::Note once the line has a note, and BadOutlets beats BadNCOutlets.
    const struct {
        Fields changed;
        LineColumn column;
        std::optional<Look> look;
    } cases[] = {
        {{}, Qty, Look::LooseRow},
        {{}, Label, Look::MadeonRow},
        {{{Line::Qty, 0}}, Qty, Look::BadCell},  // before the check has flagged it
        {{{Line::BadSizeP, true}}, SizeP, Look::BadCell},
        {{{Line::SizeP, "1.5"}}, SizeP, Look::OtherBadCell},  // the elbow does not fit the pipe
        {{{Line::Label, ""}}, Label, Look::BadCell},
        {{{Line::Label, ""}, {Line::Note, "Cut on site"}}, Label, Look::Note},
        {{{Line::EndOp, ""}}, EndOp, Look::BadCell},
        {{{Line::BadEndOp, true}}, EndOp, Look::OtherBadCell},
        {{{Line::BadNippleLength, true}}, Inch, Look::BadCell},
        {{{Line::BadNippleLength, true}}, Length, Look::MadeonRow},
        {{{Line::BadLengthWarning, true}}, Length, Look::WarnCell},
        {{{Line::ShortLength, true}}, Inch, Look::ShortCell},
        {{{Line::ShortLength, true}}, Length, Look::MadeonRow},  // only in millimetres
        {{{Line::BadBranch, true}}, Abbr, Look::BadBranch},
        {{{Line::BadSize3Branch, true}}, Size3, Look::BadBranch},
        {{{Line::Orien, "?"}}, Orien, Look::WarnCell},
        {{{Line::TakeoutType, "Tee"}, {Line::TakeoutSize, ""}}, TakeoutSize, Look::BadCell},
        {{{Line::TakeoutType, "None"}, {Line::TakeoutSize, ""}}, TakeoutSize, Look::LooseRow},
        // A welded line that is neither cut nor added to another has lost its pipe.
        {{{Line::Welds, true}, {Line::Feet, 0}, {Line::sInch, ""}}, Length, Look::BadCell},
        {{{Line::Welds, true}, {Line::Feet, 0}, {Line::sInch, ""}}, Desc, Look::BadOutlets},
        {{{Line::Welds, true}}, Desc, Look::WeldRow},
        {{{Line::Feet, 0}, {Line::sInch, ""}}, Desc, Look::LooseRow},
        {{{Line::AddFitToID, 7}}, Desc, Look::AddFitToID},
        {{{Line::BadNCOutlets, true}, {Line::Marked, true}}, Finish, Look::BadOutletsClose},
        {{{Line::BadOutlets, true}, {Line::BadNCOutlets, true}}, Finish, Look::BadOutlets},
    };
    for (const auto& [changed, column, look] : cases) {
        // Two cases change nothing, and front() of an empty list is undefined, so those get a
        // fixed name.
        SCOPED_TRACE(changed.empty() ? QString("as saved") : changed.front().first.Name());
        EXPECT_EQ(LineLook(changed, column), look) << int(column);
    }
}

TEST_F(CellLooksTest, TheFocusedCellTurnsMaroonOnlyForAProblemAndAnEditedCellShowsNone) {
    using enum LineColumn;
    EXPECT_EQ(LineLook({{Line::BadAbbr, true}}, Abbr, CellFocus::OnCell), Look::SelectedBad);
    EXPECT_EQ(LineLook({{Line::BadAbbr, true}}, Abbr, CellFocus::Editing), Look::FocusedRow);
    EXPECT_EQ(LineLook({{Line::BadLengthWarning, true}}, Length, CellFocus::OnCell), Look::Selected);
    EXPECT_EQ(LineLook({{Line::BadAbbr, true}}, Size1, CellFocus::InRow), Look::FocusedRow);
    // Without focus the same row shows Look::Note; with the focus on the cell, the missing label
    // shows as a problem again.
    EXPECT_EQ(LineLook({{Line::Label, ""}, {Line::Note, "Cut on site"}}, Label, CellFocus::OnCell), Look::SelectedBad);
    EXPECT_EQ(LineLook({{Line::TakeoutType, ""}}, TakeoutType, CellFocus::OnCell), Look::SelectedBad);
}

TEST_F(CellLooksTest, PipeSizesAndLengthsOfCustomerCodesShowNoProblem) {
    // Of the three flags tried here, the mark silences those for size and length, while a bad
    // abbreviation still shows.
    job.Marks().showPGAbbrCust = true;
    EXPECT_EQ(LineLook({{Line::BadSizeP, true}}, LineColumn::SizeP), Look::MadeonRow);
    EXPECT_EQ(LineLook({{Line::BadLength, true}}, LineColumn::Length), Look::MadeonRow);
    EXPECT_EQ(LineLook({{Line::BadAbbr, true}}, LineColumn::Abbr), Look::BadCell);
}

TEST_F(CellLooksTest, AnOutletCommentIsAProblemUnlessItGivesTheDistanceToTheEnd) {
    ASSERT_GT(AddOutlet(job, Placement::Append), 0);
    // An unfocused comment without a problem has no look of its own, hence nullopt. "Too Close"
    // follows the flag there, but gives BadOutlets on the focused cell even with the flag off.
    EXPECT_EQ(CommentLook("To end:  4-0", false), std::nullopt);
    EXPECT_EQ(CommentLook("To end:  0-1", true), Look::BadOutletsClose);
    EXPECT_EQ(CommentLook("Too Close", false), std::nullopt);
    EXPECT_EQ(CommentLook("Too Close", true), Look::BadOutletsClose);
    EXPECT_EQ(CommentLook("Duplicate Orien", false), Look::BadCell);
    EXPECT_EQ(CommentLook("Past the end", false), Look::BadCell);
    EXPECT_EQ(CommentLook("To end:  4-0", false, CellFocus::OnCell), Look::Selected);
    EXPECT_EQ(CommentLook("Too Close", false, CellFocus::OnCell), Look::BadOutlets);
    // Turns the look of the same comment from BadOutletsClose into BadOutlets. It stays set, so it
    // comes after the other checks.
    context.report.forceNonCriticalOutlets = true;
    EXPECT_EQ(CommentLook("To end:  0-1", true), Look::BadOutlets);
}

}  // namespace
}  // namespace korvel
