// Host stand-in: the accessibility calls the program makes (oleacc, and
// user32's WinEvents), the automation interface IDispatch and IAccessible in
// their vtable order, and the constants the panel answers with.
#pragma once
#include "com.h"
#include "types.h"
#include "wmi.h"

#define WM_GETOBJECT 0x003D

// Object ids (WM_GETOBJECT's lParam, NotifyWinEvent's object).
#define OBJID_WINDOW 0
#define OBJID_CLIENT (-4)
#define OBJID_QUERYCLASSNAMEIDX (-12)
#define CHILDID_SELF 0

// WinEvents.
#define EVENT_OBJECT_SHOW 0x8002
#define EVENT_OBJECT_HIDE 0x8003
#define EVENT_OBJECT_FOCUS 0x8005
#define EVENT_OBJECT_STATECHANGE 0x800A
#define EVENT_OBJECT_VALUECHANGE 0x800E

// Roles.
#define ROLE_SYSTEM_WINDOW 0x09
#define ROLE_SYSTEM_CLIENT 0x0A
#define ROLE_SYSTEM_GROUPING 0x14
#define ROLE_SYSTEM_RADIOBUTTON 0x2D
#define ROLE_SYSTEM_SLIDER 0x33

// States.
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#define STATE_SYSTEM_FOCUSED 0x00000004
#define STATE_SYSTEM_CHECKED 0x00000010
#define STATE_SYSTEM_INVISIBLE 0x00008000
#define STATE_SYSTEM_FOCUSABLE 0x00100000

// accNavigate's directions.
#define NAVDIR_UP 1
#define NAVDIR_DOWN 2
#define NAVDIR_LEFT 3
#define NAVDIR_RIGHT 4
#define NAVDIR_NEXT 5
#define NAVDIR_PREVIOUS 6
#define NAVDIR_FIRSTCHILD 7
#define NAVDIR_LASTCHILD 8

#define VT_EMPTY 0
#define VT_I4 3
#define VT_DISPATCH 9

#define E_NOTIMPL ((HRESULT)0x80004001L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define CO_E_OBJNOTCONNECTED ((HRESULT)0x800401FDL)

typedef DWORD LCID;
typedef LONG DISPID;
typedef OLECHAR* LPOLESTR;
struct ITypeInfo;
struct DISPPARAMS;
struct EXCEPINFO;

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) = 0;
};

struct IAccessible : IDispatch {
    virtual HRESULT get_accParent(IDispatch** parent) = 0;
    virtual HRESULT get_accChildCount(LONG* count) = 0;
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object) = 0;
    virtual HRESULT get_accName(VARIANT child, BSTR* name) = 0;
    virtual HRESULT get_accValue(VARIANT child, BSTR* value) = 0;
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description) = 0;
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role) = 0;
    virtual HRESULT get_accState(VARIANT child, VARIANT* state) = 0;
    virtual HRESULT get_accHelp(VARIANT child, BSTR* help) = 0;
    virtual HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) = 0;
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
    virtual HRESULT get_accFocus(VARIANT* child) = 0;
    virtual HRESULT get_accSelection(VARIANT* children) = 0;
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action) = 0;
    virtual HRESULT accSelect(LONG flags, VARIANT child) = 0;
    virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) = 0;
    virtual HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
    virtual HRESULT accHitTest(LONG x, LONG y, VARIANT* child) = 0;
    virtual HRESULT accDoDefaultAction(VARIANT child) = 0;
    virtual HRESULT put_accName(VARIANT child, BSTR name) = 0;
    virtual HRESULT put_accValue(VARIANT child, BSTR value) = 0;
};

// oleacc
LRESULT LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object);
HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object);
HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object);
HRESULT AccessibleObjectFromWindow(HWND window, DWORD objectId, REFIID iid, void** object);

// user32
void NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
