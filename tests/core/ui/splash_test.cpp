/*
 * Tests the splash window in its two roles, progress display during the start and About box later,
 * and the loading of a shop's own pictures. During the start the window is driven by messages sent
 * through the context, which change its labels and finally close it. As the About box it is modal
 * and reads its data from the context directly.
 */
#include "core/ui/splash.h"

#include "core/disk_space.h"
#include "core/program_info.h"
#include "core/site_settings.h"
#include "core/ui/user_bitmap.h"
#include "kit/installation.h"
#include "kit/ui/driver.h"
#include "platform/ui/window_prompts.h"

namespace korvel {
namespace {

struct SplashTest : testing::Test, Installation {
    SplashTest() : Installation(Files::None) {}

    static constexpr FreeSpace kPlenty{50000, 50000, 50000};
};

TEST_F(SplashTest, FollowsTheStartUpAndStepsAsideForItsQuestions) {
    TFrmSplash splash(context, kPlenty);
    splash.ShowDuringStartup();
    context.splash.Send(SplashMessage::SetTitle, {.text = "RezUre Check"});
    context.splash.Send(SplashMessage::ShowMaterialVersion, {3400});
    context.splash.Send(SplashMessage::SetCounterText,
                        {.text = "Checking Internet for updated version.  Make sure Internet is available."});
    EXPECT_EQ(TextOf(splash, "lblMatl"), "Material Table version: 3400");
    // The folders as the desktop names them.
    EXPECT_EQ(TextOf(splash, "lblDataFolder"), "MDB folder: " + folder.Local());
    EXPECT_FALSE(CanSee(splash, "lblTM"));
    EXPECT_TRUE(IsWholeAndReadable(splash));
    Screenshot(splash, "splash");

    // Armed before the prompt, which blocks until its box is closed. The splash must be hidden
    // while the box is up and back once it has gone.
    const WhenModal question("frmMessage", [&](QWidget& box) {
        EXPECT_FALSE(splash.isVisible());
        box.close();
    });
    WindowPrompts().Tell("The jobs folder is missing.", "Folder not found");
    EXPECT_TRUE(splash.isVisible());
    context.splash.Send(SplashMessage::StartupFinished);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashTest, StaysUntilAWarningAboutDiskSpaceIsClickedAway) {
    TFrmSplash splash(context, {400, 400, 400});
    splash.ShowDuringStartup();
    // The warning button is there from the beginning but cannot be used until the start has
    // finished. The same message that closes the splash when space is plentiful leaves it open
    // here, until the click.
    EXPECT_FALSE(CanUse(splash, "btnLowFreeSpace"));
    context.splash.Send(SplashMessage::StartupFinished);
    EXPECT_TRUE(IsWholeAndReadable(splash));
    Screenshot(splash, "splash_low_space");
    Click(splash, "btnLowFreeSpace");
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashTest, AsTheAboutBoxItOffersAMailToSupport) {
    context.site = {.developerName = "Halvorsen", .supportEmail = "help@shop.test"};
    context.program.matlAdminVersion = 3400;
    // No messages are sent here; the version shown comes from context.program. The mail's subject
    // is percent-encoded, so its blanks appear as %20 and its colon as %3A.
    const WhenModal about("FrmSplash", [&](QWidget& box) {
        EXPECT_EQ(TextOf(box, "lblMatl"), "Material Table version: 3400");
        Screenshot(box, "about");
        Click(box, "lblWebAddr");
        Click(box, "btnOK");
    });
    ShowSplashOverActive(context);
    EXPECT_THAT(launcher.opened, testing::ElementsAre("MailTo:help@shop.test?subject="
                                                      "Request%20for%20Technical%20Support%20for%20Korvel%3A%201.0.0"));
}

TEST_F(SplashTest, AShopsOwnPictureReplacesTheProgramsUnlessItIsDamaged) {
    EXPECT_TRUE(LoadUserBitmap(context.folders, "Logo"));
    EXPECT_FALSE(LoadUserBitmap(context.folders, "Unknown"));
    // A damaged file yields no picture at all; the program's own, found a moment ago, does not
    // step in for it. The 7 by 5 image below is then recognized by its size.
    folder.Write("logo.bmp", "BM but no picture");
    EXPECT_FALSE(LoadUserBitmap(context.folders, "Logo"));
    QImage(7, 5, QImage::Format_RGB32).save(folder.Local("logo.bmp"));
    EXPECT_EQ(LoadUserBitmap(context.folders, "Logo").value().availableSizes().value(0), QSize(7, 5));
}

}  // namespace
}  // namespace korvel
