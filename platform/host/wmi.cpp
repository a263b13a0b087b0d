// WMI stand-in: the locator, the root\wmi namespace with the display's two
// brightness classes, their enumerators, objects and call results. The
// automation strings, variants and arrays they hand over: automation.cpp.
// Calls that can wait take their time limit in virtual time.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/host/automation.h"
#include "platform/host/clock.h"
#include "platform/host/host_seam.h"
#include "sim/world_seam.h"

namespace {

host::WmiSystem wmi;
int liveObjects = 0;

const CLSID kLocatorClass = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const IID kLocatorInterface = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const char kBrightnessClass[] = "WmiMonitorBrightness";
const char kMethodsClass[] = "WmiMonitorBrightnessMethods";
const char kSetMethod[] = "WmiSetBrightness";
// ConnectServer's longest wait with WBEM_FLAG_CONNECT_USE_MAX_WAIT.
constexpr uint64_t kConnectMaxWaitMs = 120000;
// What a wait without limit on a call that never answers stands for.
constexpr uint64_t kEndlessWaitMs = 24ull * 3600 * 1000;

host::WmiTrouble TroubleOf(host::WmiCall call) { return wmi.trouble[static_cast<int>(call)]; }

std::string Narrow(const OLECHAR* text) {
    std::string narrow;
    if (!text) return "null";
    for (; *text; ++text) narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

const OLECHAR* Wide(const char16_t* text) { return reinterpret_cast<const OLECHAR*>(text); }

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool SameWord(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Result(HRESULT result) { return sim::Hex(static_cast<uint32_t>(result), 8); }

// A call that does not answer: the caller's wait runs out.
HRESULT WaitOut(LONG timeout) {
    host::AdvanceNow(timeout < 0 ? kEndlessWaitMs : static_cast<uint64_t>(timeout));
    return WBEM_S_TIMEDOUT;
}

// Counts itself among the live objects from creation to the last release.
template <typename Interface>
class Counted : public Interface {
public:
    Counted() { ++liveObjects; }
    virtual ~Counted() { --liveObjects; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG references = 1;
};

#define WMI_NOT_SUPPORTED(name) \
    HRESULT STDMETHODCALLTYPE name() override { return WBEM_E_NOT_SUPPORTED; }

// A class, an instance or a method's parameters: named values.
struct Property {
    enum Kind { Text, Byte, Integer, Bytes } kind = Integer;
    std::string text;
    int64_t number = 0;
    std::vector<uint8_t> bytes;

    static Property Of(Kind kind, std::string text, int64_t number = 0, std::vector<uint8_t> bytes = {}) {
        Property property;
        property.kind = kind;
        property.text = std::move(text);
        property.number = number;
        property.bytes = std::move(bytes);
        return property;
    }
};

class ClassObject final : public Counted<IWbemClassObject> {
public:
    explicit ClassObject(std::string className) : className(std::move(className)) {}
    std::map<std::string, Property> properties;
    std::string className;
    bool isMethodsClass = false;  // WmiMonitorBrightnessMethods' definition

    HRESULT STDMETHODCALLTYPE Get(LPCWSTR name, LONG, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
        if (!name) return WBEM_E_INVALID_PARAMETER;
        auto it = properties.find(Narrow(name));
        if (it == properties.end()) return WBEM_E_NOT_FOUND;
        if (type) *type = 0;
        if (flavor) *flavor = 0;
        if (!value) return S_OK;
        VariantInit(value);
        const Property& property = it->second;
        switch (property.kind) {
        case Property::Text: {
            std::u16string wide = Widen(property.text);
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(reinterpret_cast<const OLECHAR*>(wide.c_str()));
            break;
        }
        case Property::Byte:
            value->vt = VT_UI1;
            value->bVal = static_cast<BYTE>(property.number);
            break;
        case Property::Integer:
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(property.number);
            break;
        case Property::Bytes:
            value->vt = VT_ARRAY | VT_UI1;
            value->parray = host::NewByteArray(property.bytes);
            break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Put(LPCWSTR name, LONG, VARIANT* value, CIMTYPE) override {
        if (!name) return WBEM_E_INVALID_PARAMETER;
        auto it = properties.find(Narrow(name));
        if (it == properties.end()) return WBEM_E_NOT_FOUND;
        if (!value) return WBEM_E_INVALID_PARAMETER;
        switch (value->vt) {
        case VT_UI1: it->second.number = value->bVal; break;
        case VT_I2: it->second.number = value->iVal; break;
        case VT_UI2: it->second.number = value->uiVal; break;
        case VT_I4: it->second.number = value->lVal; break;
        case VT_UI4: it->second.number = value->ulVal; break;
        default: return static_cast<HRESULT>(0x80041005L);  // WBEM_E_TYPE_MISMATCH
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SpawnInstance(LONG, IWbemClassObject** instance) override {
        if (!instance) return WBEM_E_INVALID_PARAMETER;
        ClassObject* spawned = new ClassObject(className);
        spawned->properties = properties;
        *instance = spawned;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMethod(LPCWSTR name, LONG, IWbemClassObject** inSignature,
                                        IWbemClassObject** outSignature) override {
        if (inSignature) *inSignature = nullptr;
        if (outSignature) *outSignature = nullptr;
        if (!isMethodsClass || !name || Narrow(name) != kSetMethod) return WBEM_E_NOT_FOUND;
        if (inSignature) {
            ClassObject* parameters = new ClassObject("__PARAMETERS");
            parameters->properties["Timeout"] = Property{};
            parameters->properties["Brightness"] = Property{};
            *inSignature = parameters;
        }
        if (outSignature) *outSignature = new ClassObject("__PARAMETERS");
        return S_OK;
    }
    WMI_NOT_SUPPORTED(GetQualifierSet)
    WMI_NOT_SUPPORTED(Delete)
    WMI_NOT_SUPPORTED(GetNames)
    WMI_NOT_SUPPORTED(BeginEnumeration)
    WMI_NOT_SUPPORTED(Next)
    WMI_NOT_SUPPORTED(EndEnumeration)
    WMI_NOT_SUPPORTED(GetPropertyQualifierSet)
    WMI_NOT_SUPPORTED(Clone)
    WMI_NOT_SUPPORTED(GetObjectText)
    WMI_NOT_SUPPORTED(SpawnDerivedClass)
    WMI_NOT_SUPPORTED(CompareTo)
    WMI_NOT_SUPPORTED(GetPropertyOrigin)
    WMI_NOT_SUPPORTED(InheritsFrom)
};

std::string MethodsPath() {
    return "\\\\.\\root\\wmi:" + std::string(kMethodsClass) + ".InstanceName=\"" + wmi.instanceName + "\"";
}

ClassObject* NewInstance(const std::string& className) {
    ClassObject* object = new ClassObject(className);
    object->properties["InstanceName"] = Property::Of(Property::Text, wmi.instanceName);
    object->properties["Active"] = Property::Of(Property::Integer, "", 1);
    if (className == kBrightnessClass) {
        object->properties["CurrentBrightness"] = Property::Of(Property::Byte, "", wmi.currentBrightness);
        object->properties["Levels"] = Property::Of(Property::Integer, "", static_cast<int64_t>(wmi.levels.size()));
        object->properties["Level"] = Property::Of(Property::Bytes, "", 0, wmi.levels);
    } else {
        object->properties["__PATH"] = Property::Of(Property::Text, MethodsPath());
    }
    return object;
}

class Enumerator final : public Counted<IEnumWbemClassObject> {
public:
    Enumerator(std::string className, host::WmiTrouble trouble) : className(std::move(className)), trouble(trouble) {
        if (wmi.monitorPresent) pending = 1;
    }
    HRESULT STDMETHODCALLTYPE Reset() override { return WBEM_E_NOT_SUPPORTED; }  // forward only
    HRESULT STDMETHODCALLTYPE Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
        if (!objects || !returned) return WBEM_E_INVALID_PARAMETER;
        *returned = 0;
        HRESULT result;
        if (trouble == host::WmiTrouble::Fails) {
            result = WBEM_E_FAILED;
        } else if (trouble == host::WmiTrouble::Hangs) {
            result = WaitOut(timeout);
        } else {
            while (*returned < count && pending > 0) {
                objects[(*returned)++] = NewInstance(className);
                --pending;
            }
            result = *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
        }
        sim::Trace("wmi.next", "class=" + className + " timeout=" + std::to_string(timeout) +
                                   " result=" + Result(result) + " returned=" + std::to_string(*returned));
        return result;
    }

private:
    std::string className;
    host::WmiTrouble trouble;
    int pending = 0;
};

// What a semi-synchronous call leaves to wait for.
class CallResult final : public Counted<IWbemCallResult> {
public:
    CallResult(std::string call, host::WmiTrouble trouble, HRESULT status, IWbemClassObject* object)
        : call(std::move(call)), trouble(trouble), status(status), object(object) {}
    ~CallResult() override {
        if (object) object->Release();
    }
    HRESULT STDMETHODCALLTYPE GetResultObject(LONG timeout, IWbemClassObject** result) override {
        if (!result) return WBEM_E_INVALID_PARAMETER;
        *result = nullptr;
        HRESULT answer = Wait(timeout);
        if (answer == WBEM_S_NO_ERROR && status != WBEM_S_NO_ERROR) answer = status;
        if (answer == WBEM_S_NO_ERROR) {
            if (object) {
                object->AddRef();
                *result = object;
            } else {
                answer = WBEM_E_NOT_FOUND;
            }
        }
        sim::Trace("wmi.wait",
                   "call=" + call + " for=object timeout=" + std::to_string(timeout) + " result=" + Result(answer));
        return answer;
    }
    HRESULT STDMETHODCALLTYPE GetCallStatus(LONG timeout, LONG* result) override {
        if (!result) return WBEM_E_INVALID_PARAMETER;
        HRESULT answer = Wait(timeout);
        if (answer == WBEM_S_NO_ERROR) *result = status;
        sim::Trace("wmi.wait", "call=" + call + " for=status timeout=" + std::to_string(timeout) + " result=" +
                                   Result(answer) + (answer == WBEM_S_NO_ERROR ? " status=" + Result(status) : ""));
        return answer;
    }
    WMI_NOT_SUPPORTED(GetResultString)
    WMI_NOT_SUPPORTED(GetResultServices)

private:
    HRESULT Wait(LONG timeout) { return trouble == host::WmiTrouble::Hangs ? WaitOut(timeout) : WBEM_S_NO_ERROR; }
    std::string call;
    host::WmiTrouble trouble;
    HRESULT status;
    IWbemClassObject* object;
};

// The class a query names: "SELECT * FROM Class", in any letter case.
std::string QueriedClass(const std::string& query) {
    const std::string prefix = "select * from ";
    if (query.size() <= prefix.size() || !SameWord(query.substr(0, prefix.size()), prefix)) return "";
    return query.substr(prefix.size());
}

class Services final : public Counted<IWbemServices> {
public:
    ~Services() override { sim::Trace("wmi.disconnect"); }
    HRESULT STDMETHODCALLTYPE ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext*,
                                        IEnumWbemClassObject** instances) override {
        if (!instances) return WBEM_E_INVALID_PARAMETER;
        *instances = nullptr;
        std::string text = Narrow(query), className = QueriedClass(text);
        HRESULT result = WBEM_S_NO_ERROR;
        host::WmiTrouble trouble = host::WmiTrouble::None;
        if (!language || !SameWord(Narrow(language), "WQL") || className.empty()) {
            result = static_cast<HRESULT>(0x80041017L);  // WBEM_E_INVALID_QUERY
        } else if (SameWord(className, kBrightnessClass)) {
            className = kBrightnessClass;
            trouble = TroubleOf(host::WmiCall::Query);
        } else if (SameWord(className, kMethodsClass)) {
            className = kMethodsClass;
            trouble = TroubleOf(host::WmiCall::Methods);
        } else {
            result = WBEM_E_INVALID_CLASS;
        }
        // Without WBEM_FLAG_RETURN_IMMEDIATELY the call itself waits for the
        // answer, without a limit.
        if (result == WBEM_S_NO_ERROR && !(flags & WBEM_FLAG_RETURN_IMMEDIATELY) && trouble != host::WmiTrouble::None) {
            result = trouble == host::WmiTrouble::Fails ? WBEM_E_FAILED : (WaitOut(WBEM_INFINITE), WBEM_E_FAILED);
        }
        if (result == WBEM_S_NO_ERROR) *instances = new Enumerator(className, trouble);
        sim::Trace("wmi.query", "query=" + sim::Quote(text) + " flags=" + sim::Hex(static_cast<uint32_t>(flags)) +
                                    " result=" + Result(result));
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetObject(const BSTR path, LONG flags, IWbemContext*, IWbemClassObject** object,
                                        IWbemCallResult** callResult) override {
        if (object) *object = nullptr;
        if (callResult) *callResult = nullptr;
        std::string name = Narrow(path);
        host::WmiTrouble trouble = TroubleOf(host::WmiCall::Methods);
        HRESULT status = WBEM_S_NO_ERROR;
        ClassObject* found = nullptr;
        if (!SameWord(name, kMethodsClass) && !SameWord(name, kBrightnessClass)) {
            status = WBEM_E_NOT_FOUND;
        } else if (trouble == host::WmiTrouble::Fails) {
            status = WBEM_E_FAILED;
        } else {
            found = new ClassObject(SameWord(name, kMethodsClass) ? kMethodsClass : kBrightnessClass);
            found->isMethodsClass = SameWord(name, kMethodsClass);
        }
        HRESULT result;
        if (flags & WBEM_FLAG_RETURN_IMMEDIATELY) {
            if (!callResult) {
                if (found) found->Release();
                result = WBEM_E_INVALID_PARAMETER;
            } else {
                *callResult = new CallResult("getobject", trouble, status, found);
                result = WBEM_S_NO_ERROR;
            }
        } else {
            if (trouble == host::WmiTrouble::Hangs) WaitOut(WBEM_INFINITE);
            result = status;
            if (found && object)
                *object = found;
            else if (found)
                found->Release();
        }
        sim::Trace("wmi.getobject", "path=" + sim::Quote(name) + " flags=" + sim::Hex(static_cast<uint32_t>(flags)) +
                                        " result=" + Result(result));
        return result;
    }
    HRESULT STDMETHODCALLTYPE ExecMethod(const BSTR path, const BSTR method, LONG flags, IWbemContext*,
                                         IWbemClassObject* inParameters, IWbemClassObject** outParameters,
                                         IWbemCallResult** callResult) override {
        if (outParameters) *outParameters = nullptr;
        if (callResult) *callResult = nullptr;
        std::string target = Narrow(path), name = Narrow(method);
        host::WmiTrouble trouble = TroubleOf(host::WmiCall::Set);
        VARIANT timeout, brightness;
        VariantInit(&timeout);
        VariantInit(&brightness);
        bool haveArguments = inParameters &&
                             SUCCEEDED(inParameters->Get(Wide(u"Timeout"), 0, &timeout, nullptr, nullptr)) &&
                             SUCCEEDED(inParameters->Get(Wide(u"Brightness"), 0, &brightness, nullptr, nullptr));
        int64_t percent = brightness.vt == VT_I4 ? brightness.lVal : -1;
        int64_t seconds = timeout.vt == VT_I4 ? timeout.lVal : -1;
        VariantClear(&timeout);
        VariantClear(&brightness);
        HRESULT status = WBEM_S_NO_ERROR;
        if (!wmi.monitorPresent || target != MethodsPath()) {
            status = WBEM_E_NOT_FOUND;
        } else if (name != kSetMethod) {
            status = WBEM_E_INVALID_METHOD;
        } else if (!haveArguments || percent < 0 || percent > 100 || seconds < 0) {
            status = WBEM_E_INVALID_PARAMETER;
        } else if (trouble == host::WmiTrouble::Fails) {
            status = WBEM_E_FAILED;
        } else if (trouble == host::WmiTrouble::None) {
            Apply(static_cast<uint8_t>(percent));
        }
        HRESULT result = status;
        if (flags & WBEM_FLAG_RETURN_IMMEDIATELY) {
            if (!callResult || outParameters) {
                result = WBEM_E_INVALID_PARAMETER;
            } else {
                *callResult = new CallResult("method", trouble, status, nullptr);
                result = WBEM_S_NO_ERROR;
            }
        } else if (trouble == host::WmiTrouble::Hangs) {
            WaitOut(WBEM_INFINITE);
            result = WBEM_E_FAILED;
        }
        sim::Trace("wmi.method", "method=" + name + " timeout=" + std::to_string(seconds) +
                                     " brightness=" + std::to_string(percent) +
                                     " flags=" + sim::Hex(static_cast<uint32_t>(flags)) + " result=" + Result(result));
        return result;
    }
    WMI_NOT_SUPPORTED(OpenNamespace)
    WMI_NOT_SUPPORTED(CancelAsyncCall)
    WMI_NOT_SUPPORTED(QueryObjectSink)
    WMI_NOT_SUPPORTED(GetObjectAsync)
    WMI_NOT_SUPPORTED(PutClass)
    WMI_NOT_SUPPORTED(PutClassAsync)
    WMI_NOT_SUPPORTED(DeleteClass)
    WMI_NOT_SUPPORTED(DeleteClassAsync)
    WMI_NOT_SUPPORTED(CreateClassEnum)
    WMI_NOT_SUPPORTED(CreateClassEnumAsync)
    WMI_NOT_SUPPORTED(PutInstance)
    WMI_NOT_SUPPORTED(PutInstanceAsync)
    WMI_NOT_SUPPORTED(DeleteInstance)
    WMI_NOT_SUPPORTED(DeleteInstanceAsync)
    WMI_NOT_SUPPORTED(CreateInstanceEnum)
    WMI_NOT_SUPPORTED(CreateInstanceEnumAsync)
    WMI_NOT_SUPPORTED(ExecQueryAsync)
    WMI_NOT_SUPPORTED(ExecNotificationQuery)
    WMI_NOT_SUPPORTED(ExecNotificationQueryAsync)

private:
    // The display takes the nearest of its levels (the lower of two as near).
    static void Apply(uint8_t percent) {
        uint8_t taken = percent;
        int distance = 1000;
        for (uint8_t level : wmi.levels)
            if (std::abs(level - percent) < distance || (std::abs(level - percent) == distance && level < taken)) {
                distance = std::abs(level - percent);
                taken = level;
            }
        wmi.currentBrightness = taken;
        ++wmi.setCalls;
    }
};

class Locator final : public Counted<IWbemLocator> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object && iid == kLocatorInterface) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return Counted<IWbemLocator>::QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE ConnectServer(const BSTR resource, const BSTR, const BSTR, const BSTR, LONG flags,
                                            const BSTR, IWbemContext*, IWbemServices** services) override {
        if (!services) return WBEM_E_INVALID_PARAMETER;
        *services = nullptr;
        std::string space = Narrow(resource);
        HRESULT result = WBEM_S_NO_ERROR;
        host::WmiTrouble trouble = TroubleOf(host::WmiCall::Connect);
        if (!SameWord(space, "root\\wmi")) {
            result = static_cast<HRESULT>(0x8004100EL);  // WBEM_E_INVALID_NAMESPACE
        } else if (trouble == host::WmiTrouble::Fails) {
            result = WBEM_E_FAILED;
        } else if (trouble == host::WmiTrouble::Hangs) {
            WaitOut((flags & WBEM_FLAG_CONNECT_USE_MAX_WAIT) ? static_cast<LONG>(kConnectMaxWaitMs) : WBEM_INFINITE);
            result = static_cast<HRESULT>(0x80041015L);  // WBEM_E_TRANSPORT_FAILURE
        } else {
            *services = new Services();
        }
        sim::Trace("wmi.connect", "namespace=" + sim::Quote(space) +
                                      " flags=" + sim::Hex(static_cast<uint32_t>(flags)) + " result=" + Result(result));
        return result;
    }
};

const bool locatorRegistered = [] {
    host::RegisterComClass(kLocatorClass, [](REFIID iid, void** object) -> HRESULT {
        Locator* locator = new Locator();
        HRESULT result = locator->QueryInterface(iid, object);
        locator->Release();
        return result;
    });
    return true;
}();

}  // namespace

namespace host {

WmiSystem& Wmi() { return wmi; }
void ResetWmi() { wmi = WmiSystem(); }
int LiveWmiObjects() { return liveObjects + LiveAutomationValues(); }

}  // namespace host

HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD, OLECHAR*, DWORD authnLevel, DWORD impLevel, void*,
                          DWORD) {
    sim::Trace("wmi.blanket", "authn=" + std::to_string(authnService) + " level=" + std::to_string(authnLevel) +
                                  " impersonation=" + std::to_string(impLevel));
    return proxy ? S_OK : E_INVALIDARG;
}
