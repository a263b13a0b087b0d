#include <gtest/gtest.h>

#include <vector>

#include "backends/volume_control.h"
#include "backends/volume_out_master.h"
#include "sim/audio_endpoints.h"
#include "sim/trace.h"
#include "sim/volume_world.h"
#include "sim/world.h"

namespace {

std::vector<std::pair<uint32_t, uint32_t>> calls;
void Record(uint32_t value, uint32_t data) { calls.emplace_back(value, data); }

sim::AudioEndpoint Endpoint(uint32_t formFactor, float scalar = 0.5f) {
    sim::AudioEndpoint endpoint;
    endpoint.formFactor = formFactor;
    endpoint.scalar = scalar;
    return endpoint;
}

// Vista: the calling thread is already a single-threaded apartment, as the
// application's is.
class EndpointVolume : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearTrace();
        sim::TheWorld().osMajor = 6;
        sim::TheWorld().osMinor = 0;
        calls.clear();
    }
    void Start(bool apartment = true) {
        sim::RunWorldStartHooks();
        if (apartment) CoInitialize(nullptr);
        apartmentHeld = apartment;
    }
    void TearDown() override {
        EXPECT_EQ(sim::LiveAudioInterfaces(), 0) << "an interface of the audio system was not released";
        if (apartmentHeld) CoUninitialize();
        sim::ResetWorld();
    }
    std::vector<sim::AudioEndpoint>& Endpoints() { return sim::TheAudioEndpoints().endpoints; }
    bool apartmentHeld = false;
};

TEST(EndpointScale, ScalarReadsTruncatedAndSetsReadBackWithinOne) {
    struct Case {
        float scalar;
        uint32_t value;
    } cases[] = {{0.0f, 0}, {0.5f, 32767}, {1.0f, 65535}, {-0.25f, 0}};
    for (const Case& c : cases) EXPECT_EQ(EndpointValueFromScalar(c.scalar), c.value) << c.scalar;
    EXPECT_EQ(EndpointScalarFromValue(65535), 1.0f);
    EXPECT_EQ(EndpointScalarFromValue(0), 0.0f);
    for (uint32_t value = 0; value <= 65535; ++value) {
        uint32_t back = EndpointValueFromScalar(EndpointScalarFromValue(value));
        ASSERT_TRUE(back == value || back + 1 == value) << value << " read back as " << back;
    }
}

TEST_F(EndpointVolume, TheFirstSpeakersEndpointIsUsed) {
    struct Case {
        const char* name;
        std::vector<sim::AudioEndpoint> endpoints;
        int used;  // -1: none, unavailable
    } cases[] = {
        {"headphones first", {Endpoint(3), Endpoint(1, 0.25f), Endpoint(1, 0.75f)}, 1},
        {"only headphones and line level", {Endpoint(3), Endpoint(2)}, -1},
        {"no endpoints", {}, -1},
        {"other form factors", {Endpoint(0), Endpoint(10), Endpoint(1)}, 2},
    };
    Start();
    bool first = true;
    for (const Case& c : cases) {
        sim::ClearTrace();
        Endpoints() = c.endpoints;
        VolumeControl volume;
        // The process sets its COM security with the first volume only; the
        // endpoint is found either way.
        EXPECT_EQ(sim::TraceCount("com.security", first ? "result=S_OK" : "result=RPC_E_TOO_LATE"), 1) << c.name;
        first = false;
        EXPECT_EQ(volume.legacyMode, 0) << c.name;
        EXPECT_EQ(volume.IsAvailable(), c.used >= 0) << c.name;
        EXPECT_EQ(volume.GetMin(), 0u) << c.name;
        EXPECT_EQ(volume.GetMax(), 65535u) << c.name;
        if (c.used >= 0) {
            EXPECT_EQ(sim::TraceFind("endpoint.activate", "endpoint=" + std::to_string(c.used)),
                      sim::TraceFind("endpoint.activate"))
                << c.name;
            EXPECT_EQ(volume.GetValue(), EndpointValueFromScalar(Endpoints()[static_cast<size_t>(c.used)].scalar))
                << c.name;
        } else {
            EXPECT_EQ(volume.GetValue(), 0u) << c.name;
        }
    }
}

TEST_F(EndpointVolume, FailingPropertyOrActivationLeavesTheRowOut) {
    Start();
    Endpoints() = {Endpoint(1), Endpoint(1, 0.75f)};
    Endpoints()[0].propertyReadFails = true;
    {
        VolumeControl volume;  // the unreadable one is passed over
        EXPECT_TRUE(volume.IsAvailable());
        EXPECT_EQ(volume.GetValue(), EndpointValueFromScalar(0.75f));
    }
    Endpoints() = {Endpoint(1), Endpoint(1)};
    Endpoints()[0].activationFails = true;
    {
        VolumeControl volume;  // the first speakers decides, even when it fails
        EXPECT_FALSE(volume.IsAvailable());
        EXPECT_EQ(volume.GetValue(), 0u);
        volume.SetValue(100);
        volume.Unmute();
        volume.SetChangeCallback(Record, 0);
        volume.StopNotifications();
    }
    sim::TheAudioEndpoints().enumerationFails = true;
    VolumeControl none;
    EXPECT_FALSE(none.IsAvailable());
}

TEST_F(EndpointVolume, EverySetUnmutesFirst) {
    Start();
    Endpoints() = {Endpoint(1, 0.5f)};
    Endpoints()[0].muted = true;
    VolumeControl volume;
    sim::ClearTrace();
    volume.SetValue(65535);
    EXPECT_FALSE(Endpoints()[0].muted);
    EXPECT_EQ(Endpoints()[0].scalar, 1.0f);
    EXPECT_LT(sim::TraceFind("endpoint.mute", "mute=0"), sim::TraceFind("endpoint.set"));
    Endpoints()[0].muted = true;
    volume.SetValue(0);
    EXPECT_FALSE(Endpoints()[0].muted);
    EXPECT_EQ(Endpoints()[0].scalar, 0.0f);
    Endpoints()[0].muted = true;
    volume.Unmute();
    EXPECT_FALSE(Endpoints()[0].muted);
}

TEST_F(EndpointVolume, NotificationsFromTheAudioThreadUntilStopped) {
    Start();
    Endpoints() = {Endpoint(1)};
    VolumeControl volume;
    volume.SetChangeCallback(Record, 42);  // the data is not passed on this back-end
    EXPECT_EQ(sim::RegisteredVolumeCallbacks(), 1);
    EXPECT_EQ(volume.eventCallback.refCount, 2);  // the audio system holds one
    sim::SetVolumeFromOutside(1000);
    EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
    EXPECT_EQ(sim::NotificationThreadRuns(), 1);
    EXPECT_NE(sim::LastNotificationThread(), std::this_thread::get_id());

    volume.StopNotifications();
    EXPECT_EQ(sim::RegisteredVolumeCallbacks(), 0);
    EXPECT_EQ(volume.eventCallback.refCount, 1);
    EXPECT_FALSE(volume.IsAvailable());
    volume.StopNotifications();  // nothing the second time
    sim::SetVolumeFromOutside(2000);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EndpointVolume, ComInitialisationIsBalanced) {
    struct Case {
        const char* name;
        bool apartment;  // the thread was initialised before
        bool speakers;
    } cases[] = {{"apartment, found", true, true},
                 {"apartment, not found", true, false},
                 {"no apartment, found", false, true},
                 {"no apartment, not found", false, false}};
    for (const Case& c : cases) {
        sim::ResetWorld();
        sim::TheWorld().osMajor = 6;
        Start(c.apartment);
        sim::ClearTrace();
        Endpoints() = {Endpoint(c.speakers ? 1 : 3)};
        {
            VolumeControl volume;
            volume.SetChangeCallback(Record, 0);
        }
        // Every initialisation that succeeded was undone once.
        int successes = sim::TraceCount("com.init", "result=0x00000000") +
                        sim::TraceCount("com.init", "result=0x00000001");
        EXPECT_EQ(sim::TraceCount("com.uninit"), successes) << c.name;
        EXPECT_EQ(sim::RegisteredVolumeCallbacks(), 0) << c.name;
        EXPECT_EQ(sim::LiveAudioInterfaces(), 0) << c.name;
        if (c.apartment) CoUninitialize();
        apartmentHeld = false;
    }
}

TEST(AudioEventCallback, AnswersOnlyForIUnknown) {
    CAudioEventCallback callback;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(callback.QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, static_cast<IUnknown*>(&callback));
    EXPECT_EQ(callback.refCount, 2);
    EXPECT_EQ(callback.Release(), 1u);
    const IID callbackInterface = {0x657804FA, 0xD6AD, 0x4496, {0x8A, 0x60, 0x35, 0x27, 0x52, 0xAF, 0x4F, 0x89}};
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(callback.QueryInterface(callbackInterface, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(callback.AddRef(), 2u);
    EXPECT_EQ(callback.Release(), 1u);
}

TEST(AudioEventCallback, OnNotifyNeedsACallback) {
    CAudioEventCallback callback;
    calls.clear();
    AUDIO_VOLUME_NOTIFICATION_DATA data{};
    EXPECT_EQ(callback.OnNotify(&data), E_FAIL);
    callback.callback = Record;
    EXPECT_EQ(callback.OnNotify(&data), S_OK);
    EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
}

TEST(LegacyVolume, WithoutAMixerTheRowIsOut) {
    sim::ResetWorld();
    sim::TheWorld().osMajor = 5;
    VolumeControl volume;
    EXPECT_EQ(volume.legacyMode, 1);
    ASSERT_NE(volume.mixer, nullptr);
    EXPECT_FALSE(volume.IsAvailable());
    EXPECT_EQ(volume.GetMin(), 0xFFFFFFFFu);  // the mixer's answer while unavailable
    volume.StopNotifications();
    volume.StopNotifications();
    // As when the back-end could not be allocated.
    delete volume.mixer;
    volume.mixer = nullptr;
    EXPECT_FALSE(volume.IsAvailable());
    EXPECT_EQ(volume.GetMin(), 0u);
    EXPECT_EQ(volume.GetMax(), 0xFFFFFFFFu);
    EXPECT_EQ(volume.GetValue(), 0u);
}

TEST(LegacyVolume, UsesTheMixerOnXp) {
    sim::ResetWorld();
    sim::ClearTrace();
    sim::AddSpeakersMixer(0, 1000, 400, 2, false);
    VolumeControl volume;
    EXPECT_TRUE(volume.IsAvailable());
    EXPECT_EQ(volume.GetMax(), 1000u);
    EXPECT_EQ(volume.GetValue(), 400u);
    volume.SetValue(600);
    int64_t world = 0;
    ASSERT_TRUE(sim::WorldVolume(&world));
    EXPECT_EQ(world, 600);
    EXPECT_EQ(sim::TraceCount("com.init"), 0);
}

}  // namespace
