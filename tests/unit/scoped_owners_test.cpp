#include "platform/scoped_owners.h"

#include <gtest/gtest.h>

#include "platform/gdi_scope.h"
#include "platform/host/host_seam.h"
#include "platform/system_calls.h"

namespace {

// Counts its releases; never deletes itself.
struct CountedObject : IUnknown {
    int releases = 0;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return static_cast<ULONG>(++releases); }
};

TEST(ScopedOwners, ComReferenceIsReleasedOnceWhateverPathLeavesTheScope) {
    CountedObject first, second, kept;
    {
        CComRef<IUnknown> reference(&first);
        // A call handed a slot that still holds a reference: the old one goes first.
        *reference.Out() = &second;
        EXPECT_EQ(first.releases, 1);
        EXPECT_EQ(second.releases, 0);
    }
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 1);

    IUnknown* handedOn = nullptr;
    {
        CComRef<IUnknown> reference(&kept);
        handedOn = reference.Detach();
    }
    EXPECT_EQ(handedOn, &kept);
    EXPECT_EQ(kept.releases, 0);
}

// The screen's device context (a null window, as the colour engine takes
// it), a memory DC with its surface selected, and a GDI object each go with
// their scope, the surface deselected before it is deleted.
TEST(ScopedOwners, GdiScopesGiveBackWhatTheyTook) {
    int before = host::LiveGdiObjects();
    HBITMAP loose = nullptr;
    {
        CWindowDc screen(nullptr);
        ASSERT_TRUE(screen);
        CMemoryDc memory(screen);
        CDibSurface surface(memory, 4, 2);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        loose = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CGdiObject<HBITMAP> owned(loose);
        EXPECT_EQ(owned.Get(), loose);
        EXPECT_EQ(host::LiveGdiObjects(), before + 4);
    }
    EXPECT_EQ(host::LiveGdiObjects(), before);
    EXPECT_FALSE(DeleteObject(loose));  // already deleted, once
}

TEST(ScopedOwners, StringsAndVariantsAreFreedWithTheirScope) {
    int before = host::LiveWmiObjects();
    const OLECHAR text[] = {'W', 'Q', 'L', 0};
    {
        CBstr language(text);
        ASSERT_NE(language.Get(), nullptr);
        *language.Out() = SysAllocString(text);  // the first is freed by Out
        EXPECT_EQ(host::LiveWmiObjects(), before + 1);

        CVariant value;
        value.Get()->vt = VT_BSTR;
        value.Get()->bstrVal = SysAllocString(text);
        EXPECT_EQ(host::LiveWmiObjects(), before + 2);
        value.Out();  // cleared, with its string, before a call fills it again
        EXPECT_EQ(host::LiveWmiObjects(), before + 1);
        value.Get()->vt = VT_BSTR;
        value.Get()->bstrVal = SysAllocString(text);
    }
    EXPECT_EQ(host::LiveWmiObjects(), before);
}

TEST(ScopedOwners, BothOfTheSystemsNoHandleValuesHoldNothing) {
    CScopedHandle failedOpen(INVALID_HANDLE_VALUE);
    CScopedHandle failedCreate(nullptr);
    EXPECT_FALSE(failedOpen.Valid());
    EXPECT_FALSE(failedCreate.Valid());
    EXPECT_EQ(failedOpen.Get(), nullptr);
}

TEST(SystemCalls, ALibraryThatIsNotLoadedGivesNoFunction) {
    EXPECT_EQ(LookUp(nullptr, kPowerGetActiveScheme), nullptr);
    CScopedLibrary none;
    EXPECT_FALSE(none);
    EXPECT_EQ(LookUp(none.Get(), kSetActivePwrScheme), nullptr);
}

}  // namespace
