// The display and the display vendor's object, as the system and the vendor
// would answer the program.
#include "sim/display.h"

#include <cstring>

#include "platform/host/host_seam.h"
#include "protocol/display_service.h"
#include "sim/monitors.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

DisplayWorld display;


uint32_t U32At(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The vendor's object as its table of functions stands: IUnknown, 38 methods
// the panel never calls, then SetMode in slot 41.
// No virtual destructor: it would take slots of its own.
constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
#define SIM_UNUSED_SLOT(n) \
    virtual HRESULT STDMETHODCALLTYPE Slot##n() { return kNotImplemented; }
class DisplayServiceObject final : public IUnknown {
public:
    DisplayServiceObject() { ++display.liveServiceObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == kDisplayServiceInterface) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) {
            --display.liveServiceObjects;
            Trace("display.service.release");
            delete this;
        }
        return left;
    }

    // clang-format off
    SIM_UNUSED_SLOT(3) SIM_UNUSED_SLOT(4) SIM_UNUSED_SLOT(5) SIM_UNUSED_SLOT(6) SIM_UNUSED_SLOT(7)
    SIM_UNUSED_SLOT(8) SIM_UNUSED_SLOT(9) SIM_UNUSED_SLOT(10) SIM_UNUSED_SLOT(11) SIM_UNUSED_SLOT(12)
    SIM_UNUSED_SLOT(13) SIM_UNUSED_SLOT(14) SIM_UNUSED_SLOT(15) SIM_UNUSED_SLOT(16) SIM_UNUSED_SLOT(17)
    SIM_UNUSED_SLOT(18) SIM_UNUSED_SLOT(19) SIM_UNUSED_SLOT(20) SIM_UNUSED_SLOT(21) SIM_UNUSED_SLOT(22)
    SIM_UNUSED_SLOT(23) SIM_UNUSED_SLOT(24) SIM_UNUSED_SLOT(25) SIM_UNUSED_SLOT(26) SIM_UNUSED_SLOT(27)
    SIM_UNUSED_SLOT(28) SIM_UNUSED_SLOT(29) SIM_UNUSED_SLOT(30) SIM_UNUSED_SLOT(31) SIM_UNUSED_SLOT(32)
    SIM_UNUSED_SLOT(33) SIM_UNUSED_SLOT(34) SIM_UNUSED_SLOT(35) SIM_UNUSED_SLOT(36) SIM_UNUSED_SLOT(37)
    SIM_UNUSED_SLOT(38) SIM_UNUSED_SLOT(39) SIM_UNUSED_SLOT(40)
        // clang-format on

        // Slot 41.
        virtual HRESULT STDMETHODCALLTYPE SetMode(uint32_t size, const void* record, uint32_t* status) {
        if (size != kDisplayModeRecordSize || !record) {
            Trace("display.service.setmode", "size=" + std::to_string(size) + " result=badarg");
            return static_cast<HRESULT>(0x80070057);  // E_INVALIDARG
        }
        const uint8_t* bytes = static_cast<const uint8_t*>(record);
        display.serviceRecords.emplace_back(bytes, bytes + kDisplayModeRecordSize);
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (uint32_t i = 0; i < kDisplayModeRecordSize; ++i) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        bool fails = display.service == DisplayServiceState::Failing;
        Trace("display.service.setmode", "record=" + hex + " result=" + (fails ? "fail" : "ok"));
        if (fails) return E_FAIL;
        SetDisplayMode(static_cast<int>(U32At(bytes, 20)), static_cast<int>(U32At(bytes, 24)),
                       static_cast<int>(U32At(bytes, 32)), static_cast<int>(U32At(bytes, 28)));
        if (status) *status = 0;
        return S_OK;
    }

private:
    ~DisplayServiceObject() = default;
    ULONG references = 1;
};
#undef SIM_UNUSED_SLOT

const WorldPart displayReset("display", [] {
    int live = display.liveServiceObjects;  // objects still held keep counting
    display = DisplayWorld();
    display.liveServiceObjects = live;
});

const WorldStartHook registerService([] {
    host::RegisterComClass(kDisplayServiceClass, [](REFIID iid, void** object) -> HRESULT {
        if (display.service == DisplayServiceState::Absent) return REGDB_E_CLASSNOTREG;
        DisplayServiceObject* service = new DisplayServiceObject();
        HRESULT result = service->QueryInterface(iid, object);
        service->Release();
        return result;
    });
});

}  // namespace

DisplayWorld& TheDisplay() { return display; }

DisplaySettings CurrentDisplaySettings() {
    DisplaySettings settings;
    settings.readable = display.readable;
    settings.bitsPerPixel = display.bitsPerPixel;
    settings.refreshRate = display.refreshRate;
    settings.refusal = display.refusal;
    return settings;
}

void NoteDisplayChangeRequest() { ++display.changeRequests; }

void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate) {
    World& world = TheWorld();
    bool changed = world.screenWidth != width || world.screenHeight != height || display.bitsPerPixel != bitsPerPixel ||
                   display.refreshRate != refreshRate;
    TheWorld().screenWidth = width;
    TheWorld().screenHeight = height;
    display.bitsPerPixel = bitsPerPixel;
    display.refreshRate = refreshRate;
    // The primary monitor follows its mode, and every window hears of it.
    if (changed) NotifyDisplayChange();
}

}  // namespace sim
