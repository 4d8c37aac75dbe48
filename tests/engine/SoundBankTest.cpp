// A clip made in layers: a step a layer, the layers added up however long each is, and the
// same clip whether it is made in steps or all at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundBank.h"

namespace rb {
namespace {

// Rounds toward zero and does not clamp, so samples have to be in range for 16 bits. The clip's
// name stays unset here; the names the tests read back are put on by the bank.
SoundClip asPcm(const std::vector<double>& samples) {
    SoundClip clip;
    for (const double s : samples) clip.samples.push_back(static_cast<std::int16_t>(s));
    return clip;
}

// The layers keep the pointer itself, so the counter has to outlive the bank and any making
// started from it.
SoundBank layeredBank(int* layersMade) {
    SoundBank bank;
    bank.addLayeredClip("river",
                        {[layersMade] {
                             ++*layersMade;
                             return std::vector<double>{1, 2, 3};
                         },
                         [layersMade] {
                             ++*layersMade;
                             return std::vector<double>{10, 20, 30, 40, 50};
                         }},
                        asPcm);
    bank.addClip("click", [] { return asPcm({7}); });
    return bank;
}

TEST(SoundBankMaking, ALayeredClipTakesAStepALayerAndAddsThemUp) {
    int layersMade = 0;
    const SoundBank bank = layeredBank(&layersMade);
    SoundBank::Making making = bank.startMaking("river");
    EXPECT_TRUE(making.layered());
    // A step returns true once nothing is left to make: false after the first of two layers, true
    // after the second.
    EXPECT_FALSE(making.step());
    EXPECT_EQ(layersMade, 1);
    EXPECT_TRUE(making.step());
    EXPECT_EQ(layersMade, 2);
    const SoundClip clip = making.take();
    EXPECT_EQ(clip.name, "river");
    // 1+10, 2+20 and 3+30, then 40 and 50 alone, because the first layer ends after three samples.
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{11, 22, 33, 40, 50}));
    EXPECT_EQ(bank.make("river").samples, clip.samples);
}

TEST(SoundBankMaking, AWholeClipOrAnUnknownNameIsOneStep) {
    int layersMade = 0;
    const SoundBank bank = layeredBank(&layersMade);
    for (const std::string name : {"click", "nothing"}) {
        SoundBank::Making making = bank.startMaking(name);
        EXPECT_FALSE(making.layered()) << name;
        EXPECT_TRUE(making.step()) << name;
        // An unknown name still comes back on the clip, which is merely empty.
        EXPECT_EQ(making.take().name, name);
    }
    EXPECT_EQ(bank.make("click").samples, std::vector<std::int16_t>{7});
    EXPECT_TRUE(bank.make("nothing").samples.empty());
}

}  // namespace
}  // namespace rb
