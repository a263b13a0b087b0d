// The volume and brightness rows in the whole program: start-up probes,
// outside volume changes arriving from the audio system's own thread, and
// what the quit leaves behind.
#include <vector>

#include "platform/host/desktop.h"
#include "platform/host/mixer_state.h"
#include "sim/acpi_device.h"
#include "sim/audio_endpoints.h"
#include "sim/volume_world.h"
#include "tests/program/program_fixture.h"

namespace {

class VolumeBrightness : public ProgramTest {
protected:
    void Vista() {
        sim::TheWorld().osMajor = 6;
        sim::TheWorld().osMinor = 0;
    }
    static int PostedVolumeChanges() {
        host::Desktop& desktop = host::Desktop::Get();
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        int count = 0;
        for (const MSG& msg : desktop.posted)
            if (msg.message == UM_VOLUME_CHANGED && msg.hwnd == theDialog->m_hWnd) ++count;
        return count;
    }
    static std::vector<uint8_t> PanelBytes() {
        const PanelState* state = theDialog;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(state);
        return std::vector<uint8_t>(bytes, bytes + sizeof(PanelState));
    }
};

TEST_F(VolumeBrightness, OutsideChangeOnVistaIsOneRequestForTheUiThread) {
    Vista();
    sim::AudioEndpoint speakers;
    sim::TheAudioEndpoints().endpoints = {speakers};
    Start();
    ASSERT_NE(theDialog, nullptr);
    ASSERT_EQ(theDialog->rowAvailable[RowVolume], 1);
    std::vector<uint8_t> before = PanelBytes();

    // Runs the audio system's thread and waits for it; the UI thread does
    // not run meanwhile.
    sim::SetVolumeFromOutside(20000);
    EXPECT_EQ(sim::NotificationThreadRuns(), 1);
    EXPECT_NE(sim::LastNotificationThread(), std::this_thread::get_id());
    EXPECT_EQ(PostedVolumeChanges(), 1);
    EXPECT_EQ(PanelBytes(), before) << "the audio thread touched the panel's state";

    process.RunUntilIdle();
    EXPECT_EQ(PostedVolumeChanges(), 0);  // taken by the UI thread's loop

    Quit();
    ASSERT_TRUE(process.Ended());
    EXPECT_EQ(sim::RegisteredVolumeCallbacks(), 0);
    EXPECT_EQ(sim::LiveAudioInterfaces(), 0);
    EXPECT_EQ(sim::TraceCount("process.end", "com=0"), 1);
}

TEST_F(VolumeBrightness, StartupProbesOnXp) {
    sim::TheAcpiDevice().present = true;
    sim::TheAcpiDevice().level = 7;
    sim::AddSpeakersMixer(100, 900, 500, 2, false);
    Start();
    ASSERT_NE(theDialog, nullptr);
    EXPECT_EQ(theDialog->itemEnabled[BrightnessKnob], 1);
    EXPECT_EQ(theDialog->rowAvailable[RowBrightness], 1);
    EXPECT_EQ(theDialog->itemEnabled[VolumeKnob], 1);
    EXPECT_EQ(theDialog->rowAvailable[RowVolume], 1);
    EXPECT_EQ(theDialog->volumeMin, 100u);
    EXPECT_EQ(theDialog->volumeMax, 900u);

    Quit();
    ASSERT_TRUE(process.Ended());
    EXPECT_EQ(sim::TraceCount("device.close"), 1);
    EXPECT_EQ(host::OpenMixerHandles(), 0);
}

TEST_F(VolumeBrightness, NeitherRowWithoutDeviceOrSpeakers) {
    Vista();
    sim::AudioEndpoint headphones;
    headphones.formFactor = sim::kFormFactorHeadphones;
    sim::TheAudioEndpoints().endpoints = {headphones};
    Start();
    ASSERT_NE(theDialog, nullptr);
    EXPECT_EQ(theDialog->itemEnabled[BrightnessKnob], 0);
    EXPECT_EQ(theDialog->rowAvailable[RowBrightness], 0);
    EXPECT_EQ(theDialog->itemEnabled[VolumeKnob], 0);
    EXPECT_EQ(theDialog->rowAvailable[RowVolume], 0);
    EXPECT_EQ(sim::RegisteredVolumeCallbacks(), 0);
}

}  // namespace
