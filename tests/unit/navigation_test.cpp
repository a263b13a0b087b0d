#include <gtest/gtest.h>

#include <string>

#include "input/navigation.h"

namespace {

// Every row present and drawn, as on XP with every back-end.
PanelState XpState() {
    PanelState state;
    for (int& row : state.rowAvailable) row = 1;
    for (int& item : state.itemEnabled) item = 1;
    state.resolutionRowShown = state.colorRowShown = state.powerRowShown = 1;
    return state;
}

TEST(FocusWalk, NearestQualifyingRowWithWrapAround) {
    struct Case {
        const char* world;
        uint32_t start;
        Walk walk;
        uint32_t expected;
    } cases[] = {
        {"all", 0, Walk::On, 1},
        {"all", 4, Walk::On, 0},
        {"all", 0, Walk::Back, 4},
        {"all", 3, Walk::Back, 2},
        {"no volume", 0, Walk::On, 2},
        {"no volume", 2, Walk::Back, 0},
        {"vista", 2, Walk::On, 4},
        {"vista", 4, Walk::Back, 2},
        {"vista", 4, Walk::On, 0},
        // Started on a row without back-end: stepped over, but kept when nothing else qualifies.
        {"none", 3, Walk::On, 3},
        {"none", 1, Walk::Back, 1},
        {"only 2", 3, Walk::On, 2},
        // Nothing qualifies and the start row is not drawn: one cycle, then back at the start.
        {"none, vista", 3, Walk::On, 3},
        {"none, vista", 3, Walk::Back, 3},
        // A start outside the rows still walks within them.
        {"all", 9, Walk::Back, 4},
        {"all", 9, Walk::On, 0},
    };
    for (const Case& c : cases) {
        PanelState state = XpState();
        std::string world = c.world;
        if (world == "no volume") state.rowAvailable[RowVolume] = 0;
        if (world == "vista" || world == "none, vista") state.colorRowShown = 0;
        if (world == "none" || world == "none, vista" || world == "only 2")
            for (int row = 0; row < kRowCount; ++row) state.rowAvailable[row] = world == "only 2" && row == 2;
        EXPECT_EQ(NextFocusRow(state, c.start, c.walk), c.expected)
            << c.world << " from " << c.start << (c.walk == Walk::On ? " down" : " up");
    }
}

TEST(FocusWalk, VistaNeverStopsOnTheColorRow) {
    PanelState state = XpState();
    state.colorRowShown = 0;
    for (Walk walk : {Walk::On, Walk::Back}) {
        uint32_t row = 0;
        for (int press = 0; press < 12; ++press) {
            row = NextFocusRow(state, row, walk);
            EXPECT_NE(row, static_cast<uint32_t>(RowColorMode));
        }
    }
}

TEST(ChoiceStep, WrapsAndBringsOutsideValuesInside) {
    struct Case {
        uint32_t choice, choices;
        Walk walk;
        uint32_t expected;
    } cases[] = {
        {3, 6, Walk::Back, 2},
        {1, 6, Walk::Back, 6},
        {6, 6, Walk::On, 1},
        {2, 6, Walk::On, 3},
        // A colour mode read from outside the presets.
        {0, 6, Walk::Back, 6},
        {0, 6, Walk::On, 1},
        {7, 6, Walk::Back, 6},
        {7, 6, Walk::On, 1},
        {0xFFFFFFFF, 6, Walk::Back, 6},
        {0xFFFFFFFF, 6, Walk::On, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepChoice(c.choice, c.choices, c.walk), c.expected)
            << c.choice << (c.walk == Walk::On ? " right" : " left");
}

// Power buttons on XP (item = choice + 10), enabled as listed.
PanelState PowerButtons(std::initializer_list<int> enabledChoices) {
    PanelState state = XpState();
    for (int item = Power1; item <= Power8; ++item) state.itemEnabled[item] = 0;
    for (int choice : enabledChoices) state.itemEnabled[choice + 10] = 1;
    return state;
}

TEST(CandidateWalk, SkipsDisabledButtons) {
    PanelState battery = PowerButtons({2, 3, 4, 5, 6, 7, 8});
    PanelState mains = PowerButtons({1, 2, 3, 5, 6});
    struct Case {
        const PanelState* state;
        uint32_t start, choices;
        Walk walk;
        uint32_t expected;
    } cases[] = {
        {&battery, 3, 8, Walk::On, 4},
        {&battery, 7, 8, Walk::On, 8},
        {&battery, 8, 8, Walk::On, 2},
        {&battery, 2, 8, Walk::Back, 8},
        {&mains, 3, 8, Walk::On, 5},
        {&mains, 6, 8, Walk::On, 1},
        {&mains, 1, 8, Walk::Back, 6},
        {&mains, 5, 8, Walk::Back, 3},
        // Vista: four modes, whatever the stored flags of 15..18 say.
        {&mains, 4, 4, Walk::On, 1},
        {&mains, 1, 4, Walk::Back, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCandidate(*c.state, c.start, c.choices, 10, c.walk), c.expected)
            << c.start << (c.walk == Walk::On ? " right" : " left");
}

TEST(CandidateWalk, EveryOtherButtonDisabledComesBackToTheStart) {
    PanelState state = PowerButtons({});
    for (Walk walk : {Walk::On, Walk::Back})
        for (uint32_t start = 1; start <= 8; ++start) EXPECT_EQ(StepCandidate(state, start, 8, 10, walk), start);
    PanelState one = PowerButtons({4});
    EXPECT_EQ(StepCandidate(one, 4, 8, 10, Walk::On), 4u);
    EXPECT_EQ(StepCandidate(one, 1, 8, 10, Walk::On), 4u);
}

TEST(CandidateWalk, AStartOutsideTheRowEndsInsideAfterOneCycle) {
    // The power manager's stored step can be 0; nothing enabled to stop on.
    PanelState none = PowerButtons({});
    for (uint32_t start : {0u, 9u, 0xFFFFFFFFu})
        for (Walk walk : {Walk::On, Walk::Back}) {
            uint32_t candidate = StepCandidate(none, start, 8, 10, walk);
            EXPECT_GE(candidate, 1u);
            EXPECT_LE(candidate, 8u);
        }
    PanelState some = PowerButtons({3, 6});
    EXPECT_EQ(StepCandidate(some, 0, 8, 10, Walk::On), 3u);
    EXPECT_EQ(StepCandidate(some, 0, 8, 10, Walk::Back), 6u);
    EXPECT_EQ(StepCandidate(some, 12, 8, 10, Walk::Back), 6u);
    // A resolution row entered with another row's candidate still pending.
    PanelState resolution = XpState();
    EXPECT_EQ(StepCandidate(resolution, 7, 3, 7, Walk::On), 1u);
    EXPECT_EQ(StepCandidate(resolution, 7, 3, 7, Walk::Back), 3u);
}

TEST(VolumeSteps, SixteenStepsOverTheRange) {
    for (uint32_t step = 0; step <= 15; ++step) {
        EXPECT_EQ(VolumeValueOfStep(step, 0, 65535), step * 4369);
        EXPECT_EQ(VolumeStepOf(step * 4369, 0, 65535), step);
    }
    struct Case {
        uint32_t value, min, max, step;
    } cases[] = {
        {4368, 0, 65535, 0},
        {4370, 0, 65535, 1},
        {65534, 0, 65535, 14},  // between steps: the lower one
        {100, 100, 900, 0},
        {900, 100, 900, 15},
        {500, 100, 900, 7},
        {50, 100, 900, 0},
        {1000, 100, 900, 15},  // outside the bounds
        {0x80000000u, 0, 0xFFFFFFFFu, 7},
        {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 15},  // wide mixer bounds
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeStepOf(c.value, c.min, c.max), c.step) << c.value << " in " << c.min << ".." << c.max;
    EXPECT_EQ(VolumeValueOfStep(15, 0, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(VolumeValueOfStep(0, 100, 900), 100u);
    EXPECT_EQ(VolumeStepOf(5, 5, 5), 0u);  // an empty range does not divide by zero
}

}  // namespace
