// The run-time call types of platform/system_calls.h, typed by hand, held
// against the system's own declarations, so that a signature cannot drift
// from the function it is looked up as. Only the Windows build has those
// declarations; this unit raises the Windows version to see the Vista calls,
// and defines nothing, so nothing of it is imported.
#ifdef _WIN32
#define WINVER 0x0600
#define _WIN32_WINNT 0x0600
#include "platform/system_calls.h"

#include <type_traits>

namespace {

template <typename Function, typename Declared>
constexpr bool IsTypedAs(const SystemCall<Function>&, Declared) {
    return std::is_same<Function, Declared>::value;
}

static_assert(IsTypedAs(kIsWow64Process, &::IsWow64Process), "IsWow64Process");
static_assert(IsTypedAs(kSetLayeredWindowAttributes, &::SetLayeredWindowAttributes), "SetLayeredWindowAttributes");
static_assert(IsTypedAs(kGetLayeredWindowAttributes, &::GetLayeredWindowAttributes), "GetLayeredWindowAttributes");
static_assert(IsTypedAs(kSetActivePwrScheme, &::SetActivePwrScheme), "SetActivePwrScheme");
static_assert(IsTypedAs(kPowerGetActiveScheme, &::PowerGetActiveScheme), "PowerGetActiveScheme");
static_assert(IsTypedAs(kPowerSetActiveScheme, &::PowerSetActiveScheme), "PowerSetActiveScheme");
static_assert(IsTypedAs(kPowerDuplicateScheme, &::PowerDuplicateScheme), "PowerDuplicateScheme");
static_assert(IsTypedAs(kPowerReadFriendlyName, &::PowerReadFriendlyName), "PowerReadFriendlyName");
static_assert(IsTypedAs(kPowerWriteFriendlyName, &::PowerWriteFriendlyName), "PowerWriteFriendlyName");

}  // namespace
#endif
