/*
 * Runs the tests under one Application, off screen unless QT_QPA_PLATFORM is already set, and
 * reports exceptions from event handlers as test failures.
 */
#include <gmock/gmock.h>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    korvel::Application application(argc, argv);
    application.onException = [](const std::exception& error) {
        ADD_FAILURE() << "An event handler threw: " << error.what();
    };
    return RUN_ALL_TESTS();
}
