#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/volume_out_master.h"
#include "platform/host/mixer_state.h"
#include "sim/trace.h"
#include "sim/volume_world.h"
#include "sim/world.h"

namespace {

std::vector<std::pair<uint32_t, uint32_t>> calls;
void Record(uint32_t value, uint32_t data) { calls.emplace_back(value, data); }

// Delivers the mixer's notifications that are waiting for the UI thread.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearTrace();
        calls.clear();
    }
    host::MixerLineModel& Speakers(uint32_t min = 0, uint32_t max = 65535, uint32_t value = 1000, uint32_t channels = 2,
                                   bool disabled = false) {
        return sim::AddSpeakersMixer(min, max, value, channels, disabled);
    }
    static host::MixerControlModel* Volume() { return sim::SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME); }
    static std::string SetOf(uint32_t control) {
        for (const sim::TraceLine& line : sim::TraceEvents("mixer.set"))
            if (line.details.find("control=" + std::to_string(control) + " ") == 0) return line.details;
        return "";
    }
};

TEST_F(Mixer, FindsTheSpeakersVolumeAndItsRange) {
    Speakers(10, 200, 50);
    CVolumeOutMaster mixer;
    EXPECT_TRUE(mixer.HasVolumeControl());
    EXPECT_EQ(activeMixer, &mixer);
    EXPECT_EQ(mixer.GetMin(), 10u);
    EXPECT_EQ(mixer.GetMax(), 200u);
    EXPECT_EQ(mixer.GetValue(), 50u);
    EXPECT_NE(FindWindowA("Master Output Volume Msg Wnd Class", "Master Output Volume Msg Wnd"), nullptr);
}

TEST_F(Mixer, WritesEveryChannelAndIgnoresOutOfRangeValues) {
    Speakers(10, 200, 50);
    CVolumeOutMaster mixer;
    Volume()->values = {70, 90};  // a balance off centre
    EXPECT_EQ(mixer.GetValue(), 70u);
    for (uint32_t value : {9u, 201u, 0xFFFFFFFFu}) mixer.SetValue(value);
    EXPECT_EQ(sim::TraceCount("mixer.set"), 0);
    EXPECT_EQ(Volume()->values, (std::vector<uint32_t>{70, 90}));
    mixer.SetValue(200);
    mixer.SetValue(10);
    EXPECT_EQ(Volume()->values, (std::vector<uint32_t>{10, 10}));
    EXPECT_EQ(mixer.GetValue(), 10u);
}

// A uniform volume control holds one value for every channel of the line: it
// is read and written as one channel.
TEST_F(Mixer, AUniformVolumeControlIsOneChannel) {
    host::MixerLineModel& line = Speakers(0, 65535, 1000, 2);
    line.controls.clear();
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_VOLUME, MIXERCONTROL_CONTROLF_UNIFORM, 0, 65535, 0, 1000);
    CVolumeOutMaster mixer;
    ASSERT_TRUE(mixer.HasVolumeControl());
    EXPECT_EQ(mixer.GetValue(), 1000u);
    mixer.SetValue(30000);
    EXPECT_EQ(SetOf(Volume()->id),
              "control=" + std::to_string(Volume()->id) + " channels=1 items=0 values=30000 result=0");
    EXPECT_EQ(Volume()->values, (std::vector<uint32_t>{30000}));
    EXPECT_EQ(mixer.GetValue(), 30000u);
}

TEST_F(Mixer, OnlyTheVolumeControlsNotificationCallsBack) {
    host::AddControl(Speakers(0, 65535, 1000), MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0,
                     0);
    CVolumeOutMaster mixer;
    uint32_t muteId = sim::SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUTE)->id;
    host::ChangeMixerControl(Volume()->id, 2000);  // no callback yet
    PumpMessages();
    EXPECT_TRUE(calls.empty());

    mixer.SetChangeCallback(Record, 77);
    host::ChangeMixerControl(muteId, 1);
    PumpMessages();
    EXPECT_TRUE(calls.empty());
    host::ChangeMixerControl(Volume()->id, 3000);
    PumpMessages();
    EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, uint32_t>>{{3000, 77}}));
}

TEST_F(Mixer, LineSwitchesReachEveryItemOfEveryChannel) {
    host::MixerLineModel& line = Speakers();
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, 1);
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, MIXERCONTROL_CONTROLF_MULTIPLE, 0, 1, 3, 0);
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MIXER,
                     MIXERCONTROL_CONTROLF_MULTIPLE | MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 3, 0);
    host::AddControl(line, 0x30040000 /* a peak meter: left alone */, 0, 0, 1, 0, 0);
    CVolumeOutMaster mixer;
    mixer.EnableLine();
    EXPECT_EQ(sim::TraceCount("mixer.set"), 3);
    EXPECT_EQ(SetOf(line.controls[1].id), "control=2 channels=1 items=0 values=0 result=0");
    EXPECT_EQ(SetOf(line.controls[2].id), "control=3 channels=2 items=3 values=1,1,1,1,1,1 result=0");
    EXPECT_EQ(SetOf(line.controls[3].id), "control=4 channels=1 items=3 values=1,1,1 result=0");
}

TEST_F(Mixer, DisabledVolumeControlLeavesTheLineReadyButUnavailable) {
    host::MixerLineModel& line = Speakers(0, 65535, 1000, 2, true);
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, 1);
    CVolumeOutMaster mixer;
    EXPECT_EQ(mixer.controlAvailable, 0);
    EXPECT_EQ(mixer.lineReady, 1);
    EXPECT_FALSE(mixer.HasVolumeControl());
    for (uint32_t answer : {mixer.GetMin(), mixer.GetMax(), mixer.GetValue()}) EXPECT_EQ(answer, 0xFFFFFFFFu);
    mixer.SetValue(5);
    EXPECT_EQ(sim::TraceCount("mixer.set"), 0);
    mixer.EnableLine();  // the switches still work
    EXPECT_EQ(sim::SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUTE)->values[0], 0u);
}

TEST_F(Mixer, WithoutASpeakersLineOrMixerNothingStaysOpen) {
    struct Case {
        const char* name;
        void (*world)();
    } cases[] = {
        {"no mixer", [] {}},
        {"headphones only",
         [] {
             host::Mixers().devices.emplace_back();
             host::AddLine(host::Mixers().devices[0], MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, 2, "Headphones");
         }},
        {"wave output fails",
         [] {
             sim::AddSpeakersMixer(0, 100, 0, 2, false);
             host::Mixers().waveOutOpenFails = true;
         }},
        {"no mixer behind the wave output",
         [] {
             sim::AddSpeakersMixer(0, 100, 0, 2, false);
             host::Mixers().waveMapperMixer = -1;
         }},
        {"mixer cannot open",
         [] {
             sim::AddSpeakersMixer(0, 100, 0, 2, false);
             host::Mixers().mixerOpenFails = true;
         }},
    };
    for (const Case& c : cases) {
        sim::ResetWorld();
        c.world();
        {
            CVolumeOutMaster mixer;
            EXPECT_FALSE(mixer.HasVolumeControl()) << c.name;
            EXPECT_EQ(mixer.mixerOpened, 0) << c.name;
            EXPECT_EQ(activeMixer, nullptr) << c.name;
            EXPECT_EQ(host::OpenMixerHandles(), 0) << c.name;
            EXPECT_EQ(FindWindowA(nullptr, "Master Output Volume Msg Wnd"), nullptr) << c.name;
            EXPECT_EQ(mixer.GetValue(), 0xFFFFFFFFu) << c.name;
            mixer.EnableLine();
        }
    }
}

TEST_F(Mixer, DestructionClosesTheMixerAndItsWindow) {
    Speakers();
    {
        CVolumeOutMaster mixer;
        EXPECT_EQ(host::OpenMixerHandles(), 1);
    }
    EXPECT_EQ(host::OpenMixerHandles(), 0);
    EXPECT_EQ(activeMixer, nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Master Output Volume Msg Wnd"), nullptr);
}

TEST(MixerDetailEntries, ImpossibleCountsSizeNothing) {
    struct Case {
        uint32_t channels, items;
        bool multiple;
        uint32_t entries;
    } cases[] = {
        {2, 0, false, 2},          {1, 0, false, 1},    {2, 3, true, 6}, {1, 3, true, 3},
        {0, 0, false, 0},          {65, 0, false, 0},   {2, 0, true, 0}, {0xFFFFFFFF, 0, false, 0},
        {2, 0x80000000, true, 0},  // 2 x 2^31 wraps to 0 in 32 bits
        {64, 1024, true, 0x10000}, {64, 1025, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixerDetailEntryCount(c.channels, c.items, c.multiple), c.entries) << c.channels << " x " << c.items;
}

TEST_F(Mixer, CountsTheDriverMisreportsSkipOnlyWhatTheySize) {
    host::MixerLineModel& line = Speakers();
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_MULTIPLE, 0, 1, 3, 0).reportedItems =
        0x80000000;  // 2 channels x 2^31 items
    host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, 1);
    {
        std::vector<uint32_t> before = line.controls[1].values;
        CVolumeOutMaster mixer;
        mixer.EnableLine();
        EXPECT_EQ(sim::TraceCount("mixer.set"), 1);  // the mute only
        EXPECT_EQ(line.controls[1].values, before);
    }

    struct Case {
        const char* name;
        int64_t channels, controls;
    } cases[] = {{"no channels", 0, -1},
                 {"channels beyond any mixer", 0x7FFFFFFF, -1},
                 {"controls beyond any mixer", -1, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        sim::ClearTrace();
        line.reportedChannels = c.channels;
        line.reportedControls = c.controls;
        CVolumeOutMaster mixer;
        mixer.EnableLine();
        mixer.SetValue(5);
        if (c.channels >= 0) {
            EXPECT_EQ(mixer.GetValue(), 0xFFFFFFFFu) << c.name;
            EXPECT_EQ(sim::TraceCount("mixer.set", "control=1 "), 0) << c.name;
        } else {
            EXPECT_EQ(sim::TraceCount("mixer.set", "control=3 "), 0) << c.name;
        }
    }
}

// The mixer calls as the audio API documents them: the object bits of the
// flags say what the object is, a control belongs to its own device, and a
// single-select list keeps exactly one item selected in each channel.
TEST_F(Mixer, TheMixerApiReadsObjectsByTheirFlagsAndKeepsListsSingle) {
    host::MixerLineModel& line = Speakers(0, 65535, 1000, 2);
    host::MixerControlModel& mux =
        host::AddControl(line, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_MULTIPLE, 0, 1, 3, 0);
    uint32_t muxId = mux.id;
    EXPECT_EQ(mux.values, (std::vector<uint32_t>{1, 0, 0, 1, 0, 0}));
    host::MixerDeviceModel& other = host::Mixers().devices.emplace_back();
    uint32_t foreignId = host::AddControl(host::AddLine(other, MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, 2, "Phones"),
                                          MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 0, 7)
                             .id;
    HMIXER handle = nullptr;
    ASSERT_EQ(mixerOpen(&handle, 0, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    HMIXEROBJ object = reinterpret_cast<HMIXEROBJ>(handle);

    MIXERLINEA record = {};
    record.cbStruct = sizeof record;
    record.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    struct LineCase {
        HMIXEROBJ object;
        DWORD objectFlags;
        MMRESULT result;
    } lineCases[] = {
        {object, MIXER_OBJECTF_HMIXER, MMSYSERR_NOERROR},
        {object, MIXER_OBJECTF_MIXER, MMSYSERR_NOERROR},   // the handle flag is optional
        {nullptr, MIXER_OBJECTF_MIXER, MMSYSERR_NOERROR},  // device 0
        {nullptr, MIXER_OBJECTF_HMIXER, MMSYSERR_INVALHANDLE},
        {object, MIXER_OBJECTF_HWAVEOUT, MMSYSERR_INVALHANDLE},
    };
    for (const LineCase& c : lineCases)
        EXPECT_EQ(mixerGetLineInfoA(c.object, &record, c.objectFlags | MIXER_GETLINEINFOF_COMPONENTTYPE), c.result)
            << std::hex << c.objectFlags;

    uint32_t entries[6] = {};
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof details;
    details.cChannels = 2;
    details.cbDetails = sizeof(uint32_t);
    details.paDetails = entries;
    details.dwControlID = line.controls[0].id;  // the volume
    EXPECT_EQ(mixerGetControlDetailsA(object, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE),
              static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(entries[0], 1000u);
    // Another device's control is unknown through this handle.
    details.dwControlID = foreignId;
    EXPECT_EQ(mixerGetControlDetailsA(object, &details, MIXER_GETCONTROLDETAILSF_VALUE),
              static_cast<MMRESULT>(MIXERR_INVALCONTROL));

    details.dwControlID = muxId;
    details.cMultipleItems = 3;
    struct ListCase {
        std::vector<uint32_t> given, after;
        MMRESULT result;
    } listCases[] = {
        {{1, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 0, 0}, MMSYSERR_INVALPARAM},  // what enabling every item asks
        {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, MMSYSERR_INVALPARAM},
        {{0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}, MMSYSERR_NOERROR},
        {{0, 1, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 0}, MMSYSERR_INVALPARAM},
    };
    for (const ListCase& c : listCases) {
        std::copy(c.given.begin(), c.given.end(), entries);
        EXPECT_EQ(mixerSetControlDetails(object, &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE),
                  c.result);
        EXPECT_EQ(sim::SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUX)->values, c.after);
    }
    mixerClose(handle);
}

}  // namespace
