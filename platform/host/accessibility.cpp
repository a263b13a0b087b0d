// The accessibility calls: oleacc's hand-over of an object through
// WM_GETOBJECT, its standard window object, the WinEvents a program raises
// (traced), and user32's LoadStringW over the embedded string table.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/host/desktop.h"
#include "platform/win32.h"
#include "res/embedded_resources.h"
#include "sim/world_seam.h"

namespace {

// Objects handed over by LresultFromObject, waiting for ObjectFromLresult.
std::mutex handedMutex;
std::map<LRESULT, IUnknown*> handed;
LRESULT nextToken = 1;

std::string EventName(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_STATECHANGE: return "statechange";
    case EVENT_OBJECT_VALUECHANGE: return "valuechange";
    default: return sim::Hex(event, 4);
    }
}

BSTR Text(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return SysAllocString(reinterpret_cast<const OLECHAR*>(wide.c_str()));
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object for a window without one of its own: the window or its
// client area, named by the title, placed where the window is, without
// children.
class StdAccessible final : public IAccessible {
public:
    StdAccessible(HWND window, LONG objectId) : window_(window), objectId_(objectId) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == kIidDispatch || iid == kIidAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT get_accParent(IDispatch** parent) override { return *parent = nullptr, S_FALSE; }
    HRESULT get_accChildCount(LONG* count) override { return *count = 0, S_OK; }
    HRESULT get_accChild(VARIANT, IDispatch** object) override { return *object = nullptr, E_INVALIDARG; }
    HRESULT get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        host::Window* window = host::Desktop::Get().Find(window_);
        *name = window ? Text(window->title) : nullptr;
        return window ? S_OK : E_FAIL;
    }
    HRESULT get_accValue(VARIANT, BSTR* value) override { return *value = nullptr, DISP_E_MEMBERNOTFOUND; }
    HRESULT get_accDescription(VARIANT, BSTR* text) override { return *text = nullptr, S_FALSE; }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = objectId_ == OBJID_CLIENT ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW;
        return S_OK;
    }
    HRESULT get_accState(VARIANT child, VARIANT* state) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        host::Window* window = host::Desktop::Get().Find(window_);
        VariantInit(state);
        state->vt = VT_I4;
        state->lVal = window && window->visible ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_INVISIBLE;
        return S_OK;
    }
    HRESULT get_accHelp(VARIANT, BSTR* text) override { return *text = nullptr, S_FALSE; }
    HRESULT get_accHelpTopic(BSTR* file, VARIANT, LONG*) override { return *file = nullptr, S_FALSE; }
    HRESULT get_accKeyboardShortcut(VARIANT, BSTR* text) override { return *text = nullptr, S_FALSE; }
    HRESULT get_accFocus(VARIANT* child) override { return VariantInit(child), S_FALSE; }
    HRESULT get_accSelection(VARIANT* children) override { return VariantInit(children), S_FALSE; }
    HRESULT get_accDefaultAction(VARIANT, BSTR* text) override { return *text = nullptr, S_FALSE; }
    HRESULT accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        RECT rect;
        if (!GetWindowRect(window_, &rect)) return E_FAIL;
        *left = rect.left, *top = rect.top, *width = rect.right - rect.left, *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT accNavigate(LONG, VARIANT, VARIANT* end) override { return VariantInit(end), S_FALSE; }
    HRESULT accHitTest(LONG, LONG, VARIANT* child) override { return VariantInit(child), S_FALSE; }
    HRESULT accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // The system's ids of the interfaces (the program defines its own copies).
    static const IID kIidDispatch;
    static const IID kIidAccessible;

private:
    std::atomic<ULONG> refs_{1};
    HWND window_;
    LONG objectId_;
};

const IID StdAccessible::kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID StdAccessible::kIidAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

}  // namespace

LRESULT LresultFromObject(REFIID iid, WPARAM, LPUNKNOWN object) {
    if (!object) return E_INVALIDARG;
    void* handedOver = nullptr;
    HRESULT result = object->QueryInterface(iid, &handedOver);
    if (FAILED(result)) return result;
    std::lock_guard<std::mutex> lock(handedMutex);
    LRESULT token = nextToken++;
    handed[token] = static_cast<IUnknown*>(handedOver);
    return token;
}

HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM, void** object) {
    *object = nullptr;
    IUnknown* unknown = nullptr;
    {
        std::lock_guard<std::mutex> lock(handedMutex);
        auto it = handed.find(result);
        if (it == handed.end()) return E_INVALIDARG;
        unknown = it->second;
        handed.erase(it);
    }
    HRESULT status = unknown->QueryInterface(iid, object);
    unknown->Release();
    return status;
}

HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object) {
    *object = nullptr;
    if (!host::Desktop::Get().Find(window)) return E_INVALIDARG;
    // As the system does: the window is asked for its class's index first.
    SendMessageA(window, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_QUERYCLASSNAMEIDX)));
    StdAccessible* standard = new StdAccessible(window, objectId);
    HRESULT status = standard->QueryInterface(iid, object);
    standard->Release();
    return status;
}

HRESULT AccessibleObjectFromWindow(HWND window, DWORD objectId, REFIID iid, void** object) {
    *object = nullptr;
    // The object id travels zero-extended, as on 64-bit Windows.
    LRESULT answer = SendMessageA(window, WM_GETOBJECT, 0, static_cast<LPARAM>(objectId));
    if (answer > 0) return ObjectFromLresult(answer, iid, 0, object);
    if (answer < 0) return static_cast<HRESULT>(answer);
    return CreateStdAccessibleObject(window, static_cast<LONG>(objectId), iid, object);
}

void NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId) {
    std::string details = "event=" + EventName(event);
    if (objectId != OBJID_CLIENT) details += " object=" + std::to_string(objectId);
    details += " child=" + std::to_string(childId);
    (void)window;
    sim::Trace("winevent", details);
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    // Sixteen strings to a block, each its length and its characters.
    size_t blockSize = 0;
    const unsigned char* block = StringTableBlock(static_cast<int>(id / 16 + 1), &blockSize);
    if (!block) return 0;
    size_t at = 0;
    for (UINT index = 0; index <= id % 16; ++index) {
        if (at + 2 > blockSize) return 0;
        size_t length = static_cast<size_t>(block[at] | block[at + 1] << 8);
        at += 2;
        if (at + 2 * length > blockSize) return 0;
        if (index == id % 16) {
            size_t copied = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
            for (size_t i = 0; i < copied; ++i)
                buffer[i] = static_cast<WCHAR>(block[at + 2 * i] | block[at + 2 * i + 1] << 8);
            buffer[copied] = 0;
            return static_cast<int>(copied);
        }
        at += 2 * length;
    }
    return 0;
}
