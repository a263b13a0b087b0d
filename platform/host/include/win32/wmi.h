// Host stand-in: the automation types (strings, variants, arrays) and the WMI
// interfaces the program uses, in their vtable order. Slots the program
// never calls keep their place under their names, without parameters.
#pragma once
#include "audio.h"
#include "com.h"
#include "types.h"

typedef WCHAR OLECHAR;
// A BSTR points at its characters, with the byte length stored just before them. The type is a
// plain pointer, so the compiler accepts any writable wide string, but only one from
// SysAllocString has that length.
typedef OLECHAR* BSTR;
// True is -1, all sixteen bits set, so compare with zero and not with 1.
typedef int16_t VARIANT_BOOL;
typedef LONG CIMTYPE;
struct IDispatch;  // oleacc.h

#define VT_NULL 1
#define VT_I2 2
#define VT_BSTR 8
#define VT_BOOL 11
#define VT_UI1 17
#define VT_UI2 18
// Combined with an element type: a byte array has vt 0x2011, VT_ARRAY with VT_UI1.
#define VT_ARRAY 0x2000

// The last index is lLbound + cElements - 1: four elements from 0 end at 3.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// rgsabound is declared with one entry but runs on for cDims entries in memory, so sizeof does not
// give the size of an array with more dimensions.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

// 16 bytes on 32-bit Windows and 24 on 64-bit: the widest member of the
// union is a pair of pointers.
struct VARIANT {
    // Says which union member is valid; reading another one reinterprets the same bytes.
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        USHORT uiVal;
        ULONG ulVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        SAFEARRAY* parray;
        IDispatch* pdispVal;
        // This pair sets the size of the union: 8 bytes of header plus two pointers make 16 or 24.
        // Without it the 64-bit structure would be 16 bytes and by-value arguments and arrays
        // would no longer match.
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;
    };
};

// Makes a copy that the caller releases with SysFreeString; null input gives null.
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
// Needed before first use: VariantClear acts on vt, and a leftover value there could make it free
// a random pointer.
void VariantInit(VARIANT* value);
// Frees what the variant owns, a string or array for example, and leaves it empty for the next
// use.
HRESULT VariantClear(VARIANT* value);
UINT SafeArrayGetDim(SAFEARRAY* array);
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
// The bound is inclusive and dimensions count from 1, so the number of elements is upper - lower +
// 1.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
// Locks the array while its data pointer is in use; each successful call needs one
// SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

#define RPC_C_AUTHN_WINNT 10
#define RPC_C_AUTHZ_NONE 0
#define RPC_C_AUTHN_LEVEL_CALL 3
// The settings belong to the one proxy passed in. WMI calls through the services pointer can be
// refused until this has been applied to it.
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipalName,
                          DWORD authnLevel, DWORD impLevel, void* authInfo, DWORD capabilities);

// Flags and answers of the WMI calls.
#define WBEM_FLAG_RETURN_IMMEDIATELY 0x10
#define WBEM_FLAG_FORWARD_ONLY 0x20
#define WBEM_FLAG_CONNECT_USE_MAX_WAIT 0x80
#define WBEM_INFINITE (-1)
#define WBEM_S_NO_ERROR 0
// A success code, so SUCCEEDED also accepts it. From the enumerator's Next it means fewer objects
// came than were asked for; WBEM_S_TIMEDOUT is likewise not a failure.
#define WBEM_S_FALSE 1
#define WBEM_S_TIMEDOUT 0x40004
#define WBEM_E_FAILED ((HRESULT)0x80041001L)
#define WBEM_E_NOT_FOUND ((HRESULT)0x80041002L)
#define WBEM_E_INVALID_PARAMETER ((HRESULT)0x80041008L)
#define WBEM_E_NOT_SUPPORTED ((HRESULT)0x8004100CL)
#define WBEM_E_INVALID_CLASS ((HRESULT)0x80041010L)
#define WBEM_E_INVALID_METHOD ((HRESULT)0x8004102EL)

struct IWbemContext;
struct IWbemQualifierSet;

// Calls go by slot number: after the three of IUnknown, GetQualifierSet is slot 3 and Get slot 4.
// Removing or moving a line would send every later call to the wrong function.
struct IWbemClassObject : IUnknown {
    virtual HRESULT GetQualifierSet() = 0;
    // The caller owns the value and must clear it with VariantClear.
    virtual HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) = 0;
    virtual HRESULT Put(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE type) = 0;
    virtual HRESULT Delete() = 0;
    virtual HRESULT GetNames() = 0;
    virtual HRESULT BeginEnumeration() = 0;
    virtual HRESULT Next() = 0;
    virtual HRESULT EndEnumeration() = 0;
    virtual HRESULT GetPropertyQualifierSet() = 0;
    virtual HRESULT Clone() = 0;
    virtual HRESULT GetObjectText() = 0;
    virtual HRESULT SpawnDerivedClass() = 0;
    // Used on the input signature from GetMethod: the new instance is filled with Put and passed
    // to ExecMethod as inParameters.
    virtual HRESULT SpawnInstance(LONG flags, IWbemClassObject** instance) = 0;
    virtual HRESULT CompareTo() = 0;
    virtual HRESULT GetPropertyOrigin() = 0;
    virtual HRESULT InheritsFrom() = 0;
    virtual HRESULT GetMethod(LPCWSTR name, LONG flags, IWbemClassObject** inSignature,
                              IWbemClassObject** outSignature) = 0;
};

struct IEnumWbemClassObject : IUnknown {
    virtual HRESULT Reset() = 0;
    // Go by returned, not the result alone, for how many pointers were filled in; each needs its
    // own Release.
    virtual HRESULT Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) = 0;
};

struct IWbemServices;
struct IWbemCallResult : IUnknown {
    virtual HRESULT GetResultObject(LONG timeout, IWbemClassObject** object) = 0;
    virtual HRESULT GetResultString() = 0;
    virtual HRESULT GetResultServices() = 0;
    virtual HRESULT GetCallStatus(LONG timeout, LONG* status) = 0;
};

struct IWbemServices : IUnknown {
    virtual HRESULT OpenNamespace() = 0;
    virtual HRESULT CancelAsyncCall() = 0;
    virtual HRESULT QueryObjectSink() = 0;
    virtual HRESULT GetObject(const BSTR path, LONG flags, IWbemContext* context, IWbemClassObject** object,
                              IWbemCallResult** callResult) = 0;
    virtual HRESULT GetObjectAsync() = 0;
    virtual HRESULT PutClass() = 0;
    virtual HRESULT PutClassAsync() = 0;
    virtual HRESULT DeleteClass() = 0;
    virtual HRESULT DeleteClassAsync() = 0;
    virtual HRESULT CreateClassEnum() = 0;
    virtual HRESULT CreateClassEnumAsync() = 0;
    virtual HRESULT PutInstance() = 0;
    virtual HRESULT PutInstanceAsync() = 0;
    virtual HRESULT DeleteInstance() = 0;
    virtual HRESULT DeleteInstanceAsync() = 0;
    virtual HRESULT CreateInstanceEnum() = 0;
    virtual HRESULT CreateInstanceEnumAsync() = 0;
    // With WBEM_FLAG_RETURN_IMMEDIATELY success only means the query was started; an error in it
    // may first show at the enumerator's Next.
    virtual HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext* context,
                              IEnumWbemClassObject** instances) = 0;
    virtual HRESULT ExecQueryAsync() = 0;
    virtual HRESULT ExecNotificationQuery() = 0;
    virtual HRESULT ExecNotificationQueryAsync() = 0;
    virtual HRESULT ExecMethod(const BSTR path, const BSTR method, LONG flags, IWbemContext* context,
                               IWbemClassObject* inParameters, IWbemClassObject** outParameters,
                               IWbemCallResult** callResult) = 0;
};

struct IWbemLocator : IUnknown {
    virtual HRESULT ConnectServer(const BSTR resource, const BSTR user, const BSTR password, const BSTR locale,
                                  LONG securityFlags, const BSTR authority, IWbemContext* context,
                                  IWbemServices** services) = 0;
};
