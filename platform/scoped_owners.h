// Scoped owners of what the system hands out: each releases what it holds,
// once, on every path out of its scope, so an early return cannot leak a key,
// a handle or a COM reference. For what lives in a scope; the process-wide
// objects that must go before COM does (the display object, the WMI
// connection) are released by their own Close, never by a destructor at exit.
#pragma once
#include <cstring>

#include "platform/win32.h"

// A COM reference.
template <typename T>
class CComRef {
public:
    CComRef() = default;
    explicit CComRef(T* held) : pointer(held) {}
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    ~CComRef() { Reset(); }

    // For a call that hands out a reference: whatever was held goes first.
    T** Out() {
        Reset();
        return &pointer;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* operator->() const { return pointer; }
    T* Get() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    T* Detach() {
        T* held = pointer;
        pointer = nullptr;
        return held;
    }
    void Reset() {
        if (pointer) pointer->Release();
        pointer = nullptr;
    }

private:
    T* pointer = nullptr;
};

// An automation string.
class CBstr {
public:
    CBstr() = default;
    explicit CBstr(const OLECHAR* text) : value(SysAllocString(text)) {}
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(value); }

    BSTR* Out() {
        SysFreeString(value);
        value = nullptr;
        return &value;
    }
    BSTR Get() const { return value; }

private:
    BSTR value = nullptr;
};

// A variant, cleared (with whatever it owns) at the end.
class CVariant {
public:
    CVariant() { VariantInit(&value); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    ~CVariant() { VariantClear(&value); }

    VARIANT* Out() {
        VariantClear(&value);
        return &value;
    }
    VARIANT* Get() { return &value; }
    const VARIANT& operator*() const { return value; }
    const VARIANT* operator->() const { return &value; }

private:
    VARIANT value;
};

// A property store's value.
class CPropVariant {
public:
    CPropVariant() { std::memset(&value, 0, sizeof value); }
    CPropVariant(const CPropVariant&) = delete;
    CPropVariant& operator=(const CPropVariant&) = delete;
    ~CPropVariant() { PropVariantClear(&value); }

    PROPVARIANT* Out() {
        PropVariantClear(&value);
        return &value;
    }
    const PROPVARIANT& operator*() const { return value; }
    const PROPVARIANT* operator->() const { return &value; }

private:
    PROPVARIANT value;
};

// An open registry key.
class CRegistryKey {
public:
    CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    ~CRegistryKey() { Reset(); }

    HKEY* Out() {
        Reset();
        return &key;
    }
    HKEY Get() const { return key; }
    void Reset() {
        if (key) RegCloseKey(key);
        key = nullptr;
    }

private:
    HKEY key = nullptr;
};

// A kernel handle; either of the system's two "none" values (null, as
// CreateMutex answers a failure, and INVALID_HANDLE_VALUE, as CreateFile
// does) is held as none.
class CScopedHandle {
public:
    CScopedHandle() = default;
    explicit CScopedHandle(HANDLE held) { Attach(held); }
    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;
    ~CScopedHandle() { Reset(); }

    void Attach(HANDLE held) {
        Reset();
        handle = held == INVALID_HANDLE_VALUE ? nullptr : held;
    }
    HANDLE Get() const { return handle; }
    bool Valid() const { return handle != nullptr; }
    HANDLE Detach() {
        HANDLE held = handle;
        handle = nullptr;
        return held;
    }
    void Reset() {
        if (handle) CloseHandle(handle);
        handle = nullptr;
    }

private:
    HANDLE handle = nullptr;
};

// A library this code loaded itself (never one it only looked up).
class CScopedLibrary {
public:
    CScopedLibrary() = default;
    explicit CScopedLibrary(HMODULE held) : module(held) {}
    CScopedLibrary(const CScopedLibrary&) = delete;
    CScopedLibrary& operator=(const CScopedLibrary&) = delete;
    CScopedLibrary(CScopedLibrary&& other) noexcept : module(other.module) { other.module = nullptr; }
    CScopedLibrary& operator=(CScopedLibrary&& other) noexcept {
        if (this != &other) {
            Reset();
            module = other.module;
            other.module = nullptr;
        }
        return *this;
    }
    ~CScopedLibrary() { Reset(); }

    HMODULE Get() const { return module; }
    explicit operator bool() const { return module != nullptr; }
    void Reset() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

private:
    HMODULE module = nullptr;
};
