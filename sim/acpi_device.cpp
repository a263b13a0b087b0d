#include "sim/acpi_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/host_seam.h"
#include "platform/system_calls.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

AcpiDevice device;

constexpr uint32_t kControlCode = 0x222404;
constexpr uint32_t kMaxLevel = 15;
constexpr uint32_t kMethodGPLV = 0x564C5047;
constexpr uint32_t kMethodSPLV = 0x564C5053;

uint32_t ReadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

std::string HexBytes(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The firmware's answer: one integer argument in an ACPI output buffer.
bool AnswerInteger(uint32_t value, uint8_t* out, DWORD outSize, DWORD* returned) {
    const DWORD size = 20;
    if (!out || outSize < size) return false;
    std::memset(out, 0, size);
    WriteU32(out + 0, 0x426F6541);  // the output buffer's signature, "AeoB"
    WriteU32(out + 4, size);
    WriteU32(out + 8, 1);
    out[12] = 0;  // integer
    out[14] = 4;
    WriteU32(out + 16, value);
    *returned = size;
    return true;
}

BOOL Control(DWORD code, const void* inBuffer, DWORD inSize, void* outBuffer, DWORD outSize, DWORD* returned) {
    const uint8_t* in = static_cast<const uint8_t*>(inBuffer);
    uint8_t* out = static_cast<uint8_t*>(outBuffer);
    std::vector<uint8_t> request(in, in ? in + inSize : in);
    device.requests.push_back(request);
    std::string details = "code=" + Hex(code) + " in=" + HexBytes(request.data(), request.size());
    *returned = 0;
    bool ok = false;
    if (device.failing || code != kControlCode || inSize < 20) {
        ok = false;
    } else if (device.answerCrafted) {
        size_t size = std::min<size_t>(device.answer.size(), outSize);
        if (out) std::memcpy(out, device.answer.data(), size);
        *returned = static_cast<DWORD>(size);
        ok = out != nullptr;
    } else {
        uint32_t kind = ReadU32(in), method = ReadU32(in + 4);
        if (kind == 1 && method == kMethodGPLV) {
            ok = AnswerInteger(device.level, out, outSize, returned);
        } else if (kind == 2 && method == kMethodSPLV && ReadU32(in + 8) == 1 && inSize == 24) {
            // Only the inline argument can be read here; an address in the
            // 20-byte layout points into a 32-bit process this driver cannot see.
            uint32_t level = ReadU32(in + 20);
            device.level = std::min(level, kMaxLevel);
            ok = AnswerInteger(device.level, out, outSize, returned);
        }
    }
    Trace("device.ioctl", details + " result=" + (ok ? "ok" : "fail"));
    return ok ? TRUE : FALSE;
}

BOOL IsWow64ProcessStandIn(HANDLE, PBOOL wow64) {
    if (!wow64) return FALSE;
    *wow64 = device.wow64 ? TRUE : FALSE;
    return TRUE;
}

const WorldPart acpiReset("acpi", [] { device = AcpiDevice(); });

const WorldStartHook startAcpi([] {
    IsWow64ProcessFunction isWow64Process = &IsWow64ProcessStandIn;
    host::RegisterExport("kernel32", "IsWow64Process",
                         reinterpret_cast<FARPROC>(reinterpret_cast<void*>(isWow64Process)),
                         [] { return device.isWow64ProcessExported; });
    host::RegisterDevice("\\\\.\\VIVIVED", host::DeviceHandler{[] { return device.present; }, Control});
});

}  // namespace

AcpiDevice& TheAcpiDevice() { return device; }

void SetBrightnessFromOutside(uint32_t level) {
    device.level = std::min(level, kMaxLevel);
    Trace("acpi.level", "level=" + std::to_string(device.level));
}

}  // namespace sim
