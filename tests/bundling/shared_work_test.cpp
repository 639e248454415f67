#include "bundling/shared_work.h"

#include "bundling/bundling_job.h"

namespace korvel {
namespace {

class SharedWorkTest : public BundlingJobTest {};

TEST_F(SharedWorkTest, EachUserSeesTheOthersStampsMoveWhateverTheirClocks) {
    const int mine = RegisterBundlingUser(job, "a on ONE");
    const DateTime noon{46000.5};
    bool changed = true;
    ChangePoll poll(mine);
    // Alone, the change waits to be stamped until another user is there.
    EXPECT_EQ(poll.Poll(job, changed, noon).userCount, 1);
    EXPECT_TRUE(changed);

    const int other = RegisterBundlingUser(job, "b on TWO");
    EXPECT_FALSE(poll.Poll(job, changed, noon).reload);
    EXPECT_FALSE(changed);
    EXPECT_EQ(job.Scalar("SELECT Changed FROM BundlingUsers WHERE ID=?", {mine}).ToDate(), noon);

    // The other computer's clock is behind: its stamp is earlier than ours, and still it is noticed, once.
    job.Execute("UPDATE BundlingUsers SET Changed=? WHERE ID=?", {DateTime{46000.1}, other});
    EXPECT_TRUE(poll.Poll(job, changed, noon).reload);
    EXPECT_FALSE(poll.Poll(job, changed, noon).reload);
}

}  // namespace
}  // namespace korvel
