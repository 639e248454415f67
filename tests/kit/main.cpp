/*
 * Runs the tests with a Qt application alive, created once GoogleMock has taken its flags from
 * `argv`.
 */
#include <gmock/gmock.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
