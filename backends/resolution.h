// The RESOLUTION row: the three display modes of the small screen, switched
// through the display vendor's object or, without it, through the system,
// and the last mode chosen in the panel kept in the registry.
#pragma once
#include <cstdint>

#include "platform/win32.h"
#include "protocol/display_mode_record.h"

struct ResolutionMode {
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;  // the vendor object's path only
    uint32_t refreshRate;   // the vendor object's path only
};

// Indexed by resolutionMode; entry 0 is no mode.
constexpr int kResolutionModeCount = 3;
extern const ResolutionMode ResolutionModeTable[kResolutionModeCount + 1];

// The table's entry for resolutionMode 1..3; null for anything else.
const ResolutionMode* FindResolutionMode(uint32_t resolutionMode);
// The row's choice for a display size: 800x600 is 2, 1024x600 is 3, every
// other size 1.
uint32_t ResolutionModeOfSize(uint32_t width, uint32_t height);
// A stored last mode: 1..3 as stored, anything else -1.
int32_t LastResolutionOfStoredValue(uint32_t stored);

DisplayModeRecord BuildDisplayModeRecord(const ResolutionMode& mode);

// The display vendor's object; only its SetMode slot is called.
struct IDisplayService : public IUnknown {};

// The display vendor's object, created at start-up and again by the probe
// when missing; null while there is none.
extern IDisplayService* displayService;

typedef HRESULT(STDMETHODCALLTYPE* DisplayServiceSetMode)(IDisplayService* self, UINT32 recordSize,
                                                          DisplayModeRecord* record, UINT32* status);
DisplayServiceSetMode SetModeOf(IDisplayService* service);

// CoCreateInstance of the vendor object; COM must be initialised.
HRESULT CreateDisplayService(IDisplayService** service);

// Recreates displayService when it is missing; true when it exists.
bool FindDisplayService();
// The row's choice for the current mode of the primary display (1 when it
// cannot be read).
uint32_t CurrentResolutionMode();
// The last mode applied from the panel, or -1 when none (or none valid) is
// stored.
int32_t ReadLastResolution();
// Switches the display to resolutionMode and, when that worked, stores it as
// the last mode. 1 when switched; 0 when not (a mode outside 1..3 included).
int SwitchResolution(uint32_t resolutionMode);
