// The ending's timeline frame by frame, its pictures by step, and the return to
// the title's logo.
#include <gtest/gtest.h>

#include <map>

#include "PlayFixture.h"
#include "game/ending/Ending.h"

namespace {

class EndingTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // Set after the base set-up so that nothing there can replace it; the timeline loop below
        // runs only while the scene is Ending.
        scene = Scene::Ending;
    }
};

TEST_F(EndingTest, TheTimelineTakes4888FramesWhateverIsPressed)
{
    // Frame n is the n-th call; the step each frame begins with its new value.
    std::map<int, int> stepStarts;
    int frame = 0;
    int lastStep = endingStep;
    // The limit of 6000 stops the loop if the ending never leaves its scene.
    while (scene == Scene::Ending && frame < 6000) {
        ++frame;
        for (int signal : {InputSignal::ActionA, InputSignal::ActionB, InputSignal::ActionC})
            input.pair[signal] = InputPair{frame % 2, 1 - frame % 2};
        UpdateEnding();
        if (endingStep != lastStep) stepStarts[endingStep] = frame;
        lastStep = endingStep;
    }
    EXPECT_EQ(frame, 4888);
    // The six triples end in frames 627, 1254 ... 3762.
    for (int triple = 1; triple <= 6; ++triple) EXPECT_EQ(stepStarts[3 * triple], 627 * triple) << triple;
    EXPECT_EQ(stepStarts[1], 64);   // the first hold
    EXPECT_EQ(stepStarts[2], 564);  // the first fade-out
    // Step 18 has one fade-in behind it when it starts in frame 3762, so it needs only 63 more.
    // Then come 1000 frames of hold and 63 of fade-out: 4825 + 63 = 4888.
    EXPECT_EQ(stepStarts[19], 3825);
    EXPECT_EQ(stepStarts[20], 4825);
    EXPECT_EQ(scene, Scene::FrontEnd);
    EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);
    // Step, alpha and timer are back at 0, so a later ending starts from the beginning.
    EXPECT_EQ(endingStep, 0);
    EXPECT_EQ(endingAlpha, 0);
    EXPECT_EQ(endingTimer, 0);
}

TEST_F(EndingTest, BetweenTwoTriplesOneFrameShowsNothingButNotBeforeTheClosingPair)
{
    for (int frame = 1; frame <= 627; ++frame) UpdateEnding();
    EXPECT_EQ(endingStep, 3);
    EXPECT_EQ(endingAlpha, 0);
    UpdateEnding();
    EXPECT_EQ(endingAlpha, 4);
    // Frame 628 ran above, so the count goes on from 629 to 6 × 627 = 3762.
    for (int frame = 629; frame <= 3762; ++frame) UpdateEnding();
    // Step 17's fade-out ended and step 18 already faded in once.
    EXPECT_EQ(endingStep, 18);
    EXPECT_EQ(endingAlpha, 4);
}

TEST_F(EndingTest, ThePicturesOfEachStep)
{
    const uint32_t a = 0x80FFFFFFu;
    endingAlpha = 128;
    // Step / 3 chooses the picture whichever part of the triple is running: 8 is the fade-out of
    // triple 2, 10 the hold of triple 3. Each block of credits is centred on height 240. In step
    // 20 only the upper picture fades; the lower one stays opaque.
    struct {
        int step;
        std::vector<ExpectedPicture> pictures;
    } const cases[] = {
        {1, {{"credits", {25, 6, 233, 48}, {216, 219, 424, 261}, 0, a, BlendType::Normal}}},
        {3,
         {{"ending1", {0, 0, 256, 256}, {352, 112, 608, 368}, 0, a, BlendType::Add},
          {"credits", {0, 60, 512, 150}, {0, 195, 512, 285}, 0, a, BlendType::Normal}}},
        {8,
         {{"ending1", {256, 0, 512, 256}, {352, 112, 608, 368}, 0, a, BlendType::Add},
          {"credits", {0, 422, 512, 665}, {0, 119, 512, 362}, 0, a, BlendType::Normal}}},
        {10,
         {{"ending1", {0, 256, 256, 512}, {352, 112, 608, 368}, 0, a, BlendType::Add},
          {"credits", {0, 179, 512, 282}, {0, 189, 512, 292}, 0, a, BlendType::Normal}}},
        {14,
         {{"ending1", {256, 256, 512, 512}, {352, 112, 608, 368}, 0, a, BlendType::Add},
          {"credits", {0, 288, 512, 402}, {0, 183, 512, 297}, 0, a, BlendType::Normal}}},
        {15,
         {{"ending2", {256, 256, 512, 512}, {352, 112, 608, 368}, 0, a, BlendType::Add},
          {"credits", {0, 674, 512, 917}, {0, 119, 512, 362}, 0, a, BlendType::Normal}}},
        {20,
         {{"ending2", {0, 256, 256, 384}, {192, 176, 448, 304}, 0, a, BlendType::Normal},
          {"ending2", {0, 384, 256, 512}, {192, 304, 448, 432}, 0, 0xFFFFFFFFu, BlendType::Normal}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        endingStep = c.step;
        DrawEnding();
        ExpectPictures(TakeDrawLog(), c.pictures);
    }
}

}  // namespace
