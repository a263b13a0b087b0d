// The panel's accessible object: one small object per node of the tree
// (panel, row, item), each answering from the state record through
// panel/accessible_model. The names come from the string table.
#include "shell/accessible_panel.h"

#include <new>

#include "backends/system_version.h"
#include "input/accessible_actions.h"
#include "panel/accessible_model.h"
#include "res/resource_ids.h"
#include "shell/quellpad_dlg.h"

namespace {

// Defined here: taken from an import library, IID_IAccessible would be the
// address of an import thunk, not the id.
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

class CAccessibleNode;
// The panel's own object, made at the first WM_GETOBJECT; null before and
// after the panel's life.
CAccessibleNode* panelObject = nullptr;
// What the last events told.
AccessibleSnapshot lastSeen;

// The live panel, or null once it is gone.
const CQuellpadDlg* LivePanel() {
    const CQuellpadDlg* dialog = theDialog;
    return panelObject && dialog && dialog->m_hWnd ? dialog : nullptr;
}

void Notify(const CQuellpadDlg& dialog, DWORD event, LONG child) {
    NotifyWinEvent(event, dialog.m_hWnd, OBJID_CLIENT, child);
}

BSTR LoadName(int id) {
    WCHAR text[128];
    if (LoadStringW(AfxGetInstanceHandle(), static_cast<UINT>(id), text, 128) <= 0) return nullptr;
    return SysAllocString(text);
}

BSTR NumberText(int32_t value) {
    WCHAR text[16];
    WCHAR digits[12];
    int count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<WCHAR>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int at = 0;
    if (value < 0) text[at++] = '-';
    while (count) text[at++] = digits[--count];
    text[at] = 0;
    return SysAllocString(text);
}

// "50" or "50%" or " 50 ": a whole number; false for anything else.
bool ParseNumber(const WCHAR* text, int32_t* value) {
    if (!text) return false;
    while (*text == ' ') ++text;
    bool negative = *text == '-';
    if (negative) ++text;
    if (*text < '0' || *text > '9') return false;
    int64_t number = 0;
    while (*text >= '0' && *text <= '9') {
        number = number * 10 + (*text++ - '0');
        if (number > 100000) return false;
    }
    if (*text == '%') ++text;
    while (*text == ' ') ++text;
    if (*text) return false;
    *value = static_cast<int32_t>(negative ? -number : number);
    return true;
}

void SetI4(VARIANT* out, LONG value) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
}

class CAccessibleNode final : public IAccessible {
public:
    explicit CAccessibleNode(LONG self) : self_(self) {}

    // The object of a node, or null when it cannot be made.
    static IDispatch* Make(LONG child) {
        CAccessibleNode* node = new (std::nothrow) CAccessibleNode(child);
        return node;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, kIidDispatch) || IsEqualGUID(iid, kIidAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        AccessibleNode node;
        const CQuellpadDlg* dialog = Resolve(Self(), &node);
        if (!dialog) return CO_E_OBJNOTCONNECTED;
        if (node.kind == AccessibleNode::Panel) {
            // Above the client area: the system's object of the window.
            return CreateStdAccessibleObject(dialog->m_hWnd, OBJID_WINDOW, kIidDispatch,
                                             reinterpret_cast<void**>(parent));
        }
        *parent = Make(AccessibleChildId(*dialog, vistaMode, AccessibleParent(node)));
        return *parent ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        AccessibleNode node;
        const CQuellpadDlg* dialog = Resolve(Self(), &node);
        if (!dialog) return CO_E_OBJNOTCONNECTED;
        *count = AccessibleChildCount(*dialog, vistaMode, node);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const LONG id = target.id;
        if (id == self_) return E_INVALIDARG;
        *object = Make(id);
        return *object ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const AccessibleNode& node = target.node;
        *name = LoadName(AccessibleNameId(node, vistaMode));
        return *name ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const CQuellpadDlg& dialog = *target.dialog;
        const AccessibleNode& node = target.node;
        int32_t number;
        if (!AccessibleValue(dialog, node, &number)) return DISP_E_MEMBERNOTFOUND;
        *value = NumberText(number);
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const AccessibleNode& node = target.node;
        SetI4(role, AccessibleRole(node));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const CQuellpadDlg& dialog = *target.dialog;
        const AccessibleNode& node = target.node;
        SetI4(state, static_cast<LONG>(AccessibleState(dialog, vistaMode, node)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (topic) *topic = 0;
        return Nothing(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        AccessibleNode node;
        const CQuellpadDlg* dialog = Resolve(Self(), &node);
        if (!dialog) return CO_E_OBJNOTCONNECTED;
        if (!dialog->panelShown || GetFocus() != dialog->m_hWnd) return S_FALSE;
        return Answer(*dialog, node, AccessibleFocus(*dialog, vistaMode), focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const AccessibleNode& node = target.node;
        if (AccessibleRole(node) != ROLE_SYSTEM_RADIOBUTTON) return S_FALSE;
        *action = LoadName(IDS_ACTION_CHOOSE);
        return *action ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const CQuellpadDlg& dialog = *target.dialog;
        const AccessibleNode& node = target.node;
        // In panel units; a reader is told screen pixels.
        RECT rect = AccessibleClientRect(dialog, vistaMode, node);
        POINT origin{0, 0};
        ClientToScreen(dialog.m_hWnd, &origin);
        const int dpi = dialog.dpi;
        *left = ToPixels(rect.left, dpi) + origin.x;
        *top = ToPixels(rect.top, dpi) + origin.y;
        *width = ToPixels(rect.right, dpi) - ToPixels(rect.left, dpi);
        *height = ToPixels(rect.bottom, dpi) - ToPixels(rect.top, dpi);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        Target found = Find(start);
        if (found.status != S_OK) return found.status;
        const CQuellpadDlg* dialog = found.dialog;
        const AccessibleNode& node = found.node;
        AccessibleNode self;
        Resolve(Self(), &self);
        AccessibleNode target{AccessibleNode::None, -1, NoItem};
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            int count = AccessibleChildCount(*dialog, vistaMode, node);
            if (count) target = AccessibleChild(*dialog, vistaMode, node, direction == NAVDIR_FIRSTCHILD ? 1 : count);
        } else if (direction >= NAVDIR_UP && direction <= NAVDIR_PREVIOUS) {
            // Among its siblings: on to the next, or back to the previous.
            bool on = direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT || direction == NAVDIR_NEXT;
            AccessibleNode parent = AccessibleParent(node);
            int count = parent.kind == AccessibleNode::None ? 0 : AccessibleChildCount(*dialog, vistaMode, parent);
            for (int k = 1; k <= count; ++k)
                if (AccessibleChild(*dialog, vistaMode, parent, k) == node) {
                    int next = on ? k + 1 : k - 1;
                    if (next >= 1 && next <= count) target = AccessibleChild(*dialog, vistaMode, parent, next);
                }
        } else {
            return E_INVALIDARG;
        }
        if (target.kind == AccessibleNode::None) return S_FALSE;
        return Answer(*dialog, self, target, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child) return E_POINTER;
        VariantInit(child);
        AccessibleNode self;
        const CQuellpadDlg* dialog = Resolve(Self(), &self);
        if (!dialog) return CO_E_OBJNOTCONNECTED;
        POINT point{x, y};
        ScreenToClient(dialog->m_hWnd, &point);
        point = dialog->ToPanelUnits(point);
        AccessibleNode hit = AccessibleNodeAt(*dialog, vistaMode, point.x, point.y);
        // Only this node and what lies below it are this object's to answer.
        for (AccessibleNode up = hit; up.kind != AccessibleNode::None; up = AccessibleParent(up))
            if (up == self) return Answer(*dialog, self, hit, child);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const AccessibleNode& node = target.node;
        if (AccessibleRole(node) != ROLE_SYSTEM_RADIOBUTTON) return DISP_E_MEMBERNOTFOUND;
        return ChooseFromAccessibility(*theDialog, node.item) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        Target target = Find(child);
        if (target.status != S_OK) return target.status;
        const AccessibleNode& node = target.node;
        if (AccessibleRole(node) != ROLE_SYSTEM_SLIDER) return DISP_E_MEMBERNOTFOUND;
        int32_t number;
        if (!ParseNumber(value, &number)) return E_INVALIDARG;
        return SetSliderFromAccessibility(*theDialog, node.item, number) ? S_OK : E_FAIL;
    }

private:
    ~CAccessibleNode() = default;

    static VARIANT Self() {
        VARIANT self;
        SetI4(&self, CHILDID_SELF);
        return self;
    }

    static HRESULT Nothing(BSTR* text) {
        if (!text) return E_POINTER;
        *text = nullptr;
        return S_FALSE;
    }

    // The node a child id names from this object: itself, or for the panel
    // any node of the tree, for a row one of its items.
    const CQuellpadDlg* Resolve(const VARIANT& child, AccessibleNode* node, LONG* id = nullptr) const {
        const CQuellpadDlg* dialog = LivePanel();
        if (!dialog || child.vt != VT_I4) return nullptr;
        LONG named = child.lVal;
        if (named != CHILDID_SELF) {
            if (self_ > 0 && self_ < kAccessibleItemScale && named > 0 && named < kAccessibleItemScale)
                named += self_ * kAccessibleItemScale;
            else if (self_ != 0)
                return nullptr;
        } else {
            named = self_;
        }
        if (!AccessibleNodeOf(*dialog, vistaMode, named, node)) return nullptr;
        if (id) *id = named;
        return dialog;
    }

    // The node a call names, on a live panel.
    struct Target {
        const CQuellpadDlg* dialog = nullptr;
        AccessibleNode node;
        LONG id = 0;
        HRESULT status = E_INVALIDARG;
    };
    Target Find(const VARIANT& child) const {
        Target target;
        if (!LivePanel()) {
            target.status = CO_E_OBJNOTCONNECTED;
            return target;
        }
        target.dialog = Resolve(child, &target.node, &target.id);
        if (target.dialog) target.status = S_OK;
        return target;
    }

    // A node handed out by this object: itself as CHILDID_SELF, any other as
    // an object of its own.
    HRESULT Answer(const CQuellpadDlg& dialog, const AccessibleNode& self, const AccessibleNode& node,
                   VARIANT* out) const {
        if (node == self) {
            SetI4(out, CHILDID_SELF);
            return S_OK;
        }
        IDispatch* object = Make(AccessibleChildId(dialog, vistaMode, node));
        if (!object) return E_OUTOFMEMORY;
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return S_OK;
    }

    ULONG refs_ = 1;
    const LONG self_;
};

}  // namespace

LRESULT CQuellpadDlg::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // The object id arrives zero-extended on 64-bit Windows; ids that are not
    // the client area's (the system's own queries among them) get 0.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
    if (!panelObject) {
        panelObject = new (std::nothrow) CAccessibleNode(CHILDID_SELF);
        if (!panelObject) return 0;
        lastSeen = TakeAccessibleSnapshot(*this, vistaMode);
    }
    return LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(panelObject));
}

void CQuellpadDlg::NoteAccessibleChanges() const {
    if (!panelObject) return;
    AccessibleSnapshot now = TakeAccessibleSnapshot(*this, vistaMode);
    AccessibleEvent events[kMaxAccessibleEvents];
    int count = AccessibleChanges(lastSeen, now, events);
    lastSeen = now;
    for (int i = 0; i < count; ++i) Notify(*this, events[i].event, events[i].child);
}

void CQuellpadDlg::NotifyAccessibleShown() const {
    if (!panelObject) return;
    lastSeen = TakeAccessibleSnapshot(*this, vistaMode);
    Notify(*this, EVENT_OBJECT_SHOW, CHILDID_SELF);
    Notify(*this, EVENT_OBJECT_FOCUS, lastSeen.focus);
}

void CQuellpadDlg::NotifyAccessibleHidden() const {
    if (panelObject) Notify(*this, EVENT_OBJECT_HIDE, CHILDID_SELF);
}

void ReleaseAccessiblePanel() {
    if (!panelObject) return;
    CAccessibleNode* object = panelObject;
    panelObject = nullptr;
    object->Release();
}
