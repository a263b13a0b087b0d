#include "backends/wmi_brightness.h"

#include <string>

#include "backends/brightness_levels.h"
#include "platform/scoped_owners.h"

CWmiBrightness wmiBrightness;

namespace {

const CLSID kWbemLocatorClass = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const IID kWbemLocatorInterface = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// UTF-16 text as the system's wide strings, whose character type differs
// between builds.
const OLECHAR* Wide(const char16_t* text) { return reinterpret_cast<const OLECHAR*>(text); }

// Semi-synchronous calls: each returns at once and its answer is then
// waited for with a time limit, so a WMI service that hangs cannot hold the
// panel longer than that.
constexpr LONG kQueryFlags = WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY;
// Instances looked at for the display's own, at most.
constexpr int kMaxInstances = 16;

// An unsigned integer property (WMI hands uint8 over as VT_UI1; other
// providers widen it).
bool IntegerOf(const VARIANT& value, uint32_t& number) {
    switch (value.vt) {
    case VT_UI1: number = value.bVal; return true;
    case VT_I2: number = static_cast<uint32_t>(value.iVal); return value.iVal >= 0;
    case VT_UI2: number = value.uiVal; return true;
    case VT_I4: number = static_cast<uint32_t>(value.lVal); return value.lVal >= 0;
    case VT_UI4: number = value.ulVal; return true;
    default: return false;
    }
}

// A one-dimensional array of uint8 (or wider) percentages.
bool LevelsOf(const VARIANT& value, std::vector<uint8_t>& levels) {
    levels.clear();
    if (!(value.vt & VT_ARRAY) || !value.parray) return false;
    VARTYPE element = static_cast<VARTYPE>(value.vt & ~VT_ARRAY);
    if (element != VT_UI1 && element != VT_I4 && element != VT_UI4) return false;
    SAFEARRAY* array = value.parray;
    LONG lower = 0, upper = -1;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return false;
    void* data = nullptr;
    if (upper < lower || FAILED(SafeArrayAccessData(array, &data))) return false;
    size_t count = static_cast<size_t>(upper - lower) + 1;
    for (size_t i = 0; i < count; ++i) {
        uint32_t level = element == VT_UI1 ? static_cast<const uint8_t*>(data)[i]
                                           : static_cast<const uint32_t*>(data)[i];
        if (level <= 100) levels.push_back(static_cast<uint8_t>(level));  // percentages only
    }
    SafeArrayUnaccessData(array);
    return !levels.empty();
}

bool SameText(BSTR a, const VARIANT& b) {
    if (b.vt != VT_BSTR || !a || !b.bstrVal) return false;
    const OLECHAR* c = b.bstrVal;
    while (*a && *a == *c) ++a, ++c;
    return *a == *c;
}

}  // namespace

bool CWmiBrightness::Open() {
    Close();
    CComRef<IWbemLocator> locator;
    if (FAILED(CoCreateInstance(kWbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, kWbemLocatorInterface,
                                locator.OutVoid())))
        return false;
    CBstr space(Wide(u"ROOT\\WMI"));
    // The longest wait ConnectServer itself can be held to (two minutes).
    if (FAILED(locator->ConnectServer(space.Get(), nullptr, nullptr, nullptr, WBEM_FLAG_CONNECT_USE_MAX_WAIT, nullptr,
                                      nullptr, &services))) {
        services = nullptr;
        return false;
    }
    // WMI answers only callers it may impersonate.
    CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    if (!ReadMonitor(kWmiStartupTimeoutMs) || !ReadSetMethod(kWmiStartupTimeoutMs)) {
        Close();
        return false;
    }
    return true;
}

void CWmiBrightness::Close() {
    if (setParameters) setParameters->Release();
    if (services) services->Release();
    SysFreeString(methodsPath);
    SysFreeString(instanceName);
    setParameters = nullptr;
    services = nullptr;
    methodsPath = nullptr;
    instanceName = nullptr;
    levels.clear();
    lastLevel = -1;
}

IWbemClassObject* CWmiBrightness::FindInstance(const char16_t* className, LONG timeout) {
    std::u16string query = std::u16string(u"SELECT * FROM ") + className;
    CBstr language(Wide(u"WQL")), text(Wide(query.c_str()));
    CComRef<IEnumWbemClassObject> instances;
    if (FAILED(services->ExecQuery(language.Get(), text.Get(), kQueryFlags, nullptr, instances.Out()))) return nullptr;
    for (int i = 0; i < kMaxInstances; ++i) {
        CComRef<IWbemClassObject> instance;
        ULONG returned = 0;
        // Anything but an object (WBEM_S_FALSE: no more; WBEM_S_TIMEDOUT) ends the search.
        if (instances->Next(timeout, 1, instance.Out(), &returned) != WBEM_S_NO_ERROR || returned != 1) return nullptr;
        if (!instanceName) return instance.Detach();
        CVariant name;
        if (SUCCEEDED(instance->Get(Wide(u"InstanceName"), 0, name.Out(), nullptr, nullptr)) &&
            SameText(instanceName, *name))
            return instance.Detach();
    }
    return nullptr;
}

bool CWmiBrightness::ReadMonitor(LONG timeout) {
    CComRef<IWbemClassObject> monitor(FindInstance(u"WmiMonitorBrightness", timeout));
    if (!monitor.Get()) return false;
    CVariant name, reported;
    if (FAILED(monitor->Get(Wide(u"InstanceName"), 0, name.Out(), nullptr, nullptr)) || (*name).vt != VT_BSTR ||
        FAILED(monitor->Get(Wide(u"Level"), 0, reported.Out(), nullptr, nullptr)))
        return false;
    std::vector<uint8_t> offered;
    if (!LevelsOf(*reported, offered)) return false;
    instanceName = SysAllocString((*name).bstrVal);
    levels = DisplayLevelsInOrder(offered);
    return instanceName != nullptr;
}

bool CWmiBrightness::ReadSetMethod(LONG timeout) {
    CComRef<IWbemClassObject> methods(FindInstance(u"WmiMonitorBrightnessMethods", timeout));
    if (!methods.Get()) return false;
    CVariant path;
    if (FAILED(methods->Get(Wide(u"__PATH"), 0, path.Out(), nullptr, nullptr)) || (*path).vt != VT_BSTR) return false;
    CBstr className(Wide(u"WmiMonitorBrightnessMethods"));
    CComRef<IWbemCallResult> call;
    if (FAILED(services->GetObject(className.Get(), WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, nullptr, call.Out())))
        return false;
    CComRef<IWbemClassObject> definition;
    if (call->GetResultObject(timeout, definition.Out()) != WBEM_S_NO_ERROR || !definition.Get()) return false;
    if (FAILED(definition->GetMethod(Wide(u"WmiSetBrightness"), 0, &setParameters, nullptr)) || !setParameters) {
        setParameters = nullptr;
        return false;
    }
    methodsPath = SysAllocString((*path).bstrVal);
    return methodsPath != nullptr;
}

bool CWmiBrightness::GetLevel(uint32_t& level) {
    level = 0;
    if (!services) return false;
    CComRef<IWbemClassObject> monitor(FindInstance(u"WmiMonitorBrightness", kWmiCallTimeoutMs));
    CVariant current;
    uint32_t percent = 0;
    if (!monitor.Get() || FAILED(monitor->Get(Wide(u"CurrentBrightness"), 0, current.Out(), nullptr, nullptr)) ||
        !IntegerOf(*current, percent)) {
        Close();
        return false;
    }
    level = PanelLevelOfPercent(percent, levels, lastLevel);
    lastLevel = static_cast<int32_t>(level);
    return true;
}

bool CWmiBrightness::SetLevel(uint32_t level) {
    if (!services) return false;
    CComRef<IWbemClassObject> parameters;
    if (FAILED(setParameters->SpawnInstance(0, parameters.Out()))) {
        Close();
        return false;
    }
    CVariant timeout, brightness;
    timeout.Get()->vt = VT_I4;
    timeout.Get()->lVal = 0;  // seconds the display takes to reach it: at once
    brightness.Get()->vt = VT_UI1;
    brightness.Get()->bVal = PercentOfPanelLevel(level, levels);
    CBstr method(Wide(u"WmiSetBrightness"));
    CComRef<IWbemCallResult> call;
    LONG status = -1;
    if (FAILED(parameters->Put(Wide(u"Timeout"), 0, timeout.Get(), 0)) ||
        FAILED(parameters->Put(Wide(u"Brightness"), 0, brightness.Get(), 0)) ||
        FAILED(services->ExecMethod(methodsPath, method.Get(), WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, parameters.Get(),
                                    nullptr, call.Out())) ||
        call->GetCallStatus(kWmiCallTimeoutMs, &status) != WBEM_S_NO_ERROR || status != WBEM_S_NO_ERROR) {
        Close();
        return false;
    }
    lastLevel = static_cast<int32_t>(level < kTopBrightnessLevel ? level : kTopBrightnessLevel);
    return true;
}
