// The whole-program tests' entry point. The program starts once per process,
// as on Windows, so this binary runs one test at a time: asked for more, it
// says how to run them instead of failing at the second start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class OneTestPerProcess : public ::testing::EmptyTestEventListener {
public:
    explicit OneTestPerProcess(const char* binary) : binary(binary) {}

    // Runs once the filter has chosen the tests, before the first of them.
    void OnTestProgramStart(const ::testing::UnitTest& unitTest) override {
        if (unitTest.test_to_run_count() <= 1 && GTEST_FLAG_GET(repeat) == 1) return;
        std::fprintf(stderr,
                     "%s runs the program once per process, so it runs one test at a time "
                     "(%d were chosen%s).\n"
                     "  one test:   %s --gtest_filter=Suite.Name\n"
                     "  the list:   %s --gtest_list_tests\n"
                     "  all of them, each in a process of its own: ctest (from the build folder), "
                     "or ctest -R 'Suite\\.' for one suite\n",
                     binary, unitTest.test_to_run_count(), GTEST_FLAG_GET(repeat) == 1 ? "" : ", repeated", binary,
                     binary);
        std::fflush(stderr);
        std::_Exit(2);
    }

private:
    const char* binary;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* binary = argc > 0 ? argv[0] : "quellpad_program_tests";
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneTestPerProcess(binary));
    return RUN_ALL_TESTS();
}
